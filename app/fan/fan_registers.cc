/*
 * Turns one mode's curve into register writes for the CPU or chassis fan header.
 * HeaderWriter::Program picks the register layout by mode and drive type, Slope converts pairs of
 * points to the controller's fixed-point steepness, and Commit makes the controller load the
 * result. Without a FAN_CONTROL_PROTOCOL nothing is written.
 */
#include "app/fan/fan_registers.h"

#include <algorithm>

#include "platform/firmware.h"

namespace {

using Registers = FanHeaderRegisters;
constexpr int kSteepest = Registers::kSlopeMask;

// Duty defaults to full, so a point made from a temperature alone marks where full speed is
// reached.
struct CurvePoint {
  int temperature;
  int duty = FAN_CURVE::kFullDuty;
};

CurvePoint PointOf(const FAN_CURVE& curve, size_t index) {
  return {static_cast<int>(curve.temperatures[index]), static_cast<int>(curve.duties[index])};
}

// Whole duty steps per degree, above three bits of eighths.
int Slope(CurvePoint from, CurvePoint to) {
  const int run = to.temperature - from.temperature;
  const int rise = to.duty - from.duty;
  if (run == 0) return kSteepest;
  // From 40 degrees at duty 100 to 60 at 150, the slope is 2.5. The whole part gives 2 << 3 = 16
  // and the rest 500 / 125 = 4, so 20 eighths. Anything finer is cut off.
  return (rise / run) << 3 | rise * 1000 / run % 1000 / 125;
}

// For Manual points, which the user can place at will: a vertical step gets the steepest slope,
// and a falling one becomes flat.
int BoundedSlope(CurvePoint from, CurvePoint to) {
  return to.temperature > from.temperature ? std::clamp(Slope(from, to), 0, kSteepest) : kSteepest;
}

class HeaderWriter {
 public:
  HeaderWriter(const FAN_CONTROL_PROTOCOL& controller, int header)
      : controller_(controller), at_(Registers::Of(header)) {}

  void Program(const FAN_CURVE_RECORD& record, FanMode mode, bool fan_off) const {
    const FAN_CURVE& curve = record.curve(mode);
    if (mode == FanMode::kFullSpeed) {
      ResetFanCurveRegisters();
    } else if (mode == FanMode::kManual) {
      // The outer points of a Manual curve are not programmed; only the three that the editor lets
      // the user move count.
      const CurvePoint start = PointOf(curve, 1);
      WriteThreePointFanCurve(start, PointOf(curve, 2), PointOf(curve, 3));
      // Agrees with the editor's picture, in which a fan that may stop stays at the bottom up to
      // the first inner point.
      Write(at_.off_temperature, fan_off ? start.temperature : Registers::kNeverOff);
    } else if (record.layout == FanType::kPwm) {
      WriteTwoPointFanCurve(PointOf(curve, 0), PointOf(curve, 1), {PointOf(curve, 2).temperature});
    } else {
      // Every layout other than kPwm comes here, kFixedPwm included. Full speed is reached at the
      // second point's temperature.
      WriteFanCurveVariant(PointOf(curve, 0), {PointOf(curve, 1).temperature});
    }
  }

 private:
  void ResetFanCurveRegisters() const {
    Write(at_.off_temperature, Registers::kNeverOff);
    Write(at_.start_duty, FAN_CURVE::kFullDuty);
    WriteNoKnee();
  }

  void WriteTwoPointFanCurve(CurvePoint start, CurvePoint knee, CurvePoint full) const {
    const int slope = Slope(start, knee);
    Write(at_.extra_slope, 0);
    Write(at_.off_temperature, Registers::kNeverOff);
    WriteRange(start, full, slope & Registers::kSlopeMask);
    Write(at_.smoothing, 0);
    // The knee register holds what is added to the first slope, not the second slope itself: after
    // 8, a slope of 20 is written as 12.
    WriteKnee(knee, Slope(knee, full) - slope);
    Commit();
  }

  void WriteFanCurveVariant(CurvePoint start, CurvePoint full) const {
    Write(at_.off_temperature, Registers::kNeverOff);
    WriteRange(start, full, Slope(start, full) & Registers::kSlopeMask);
    Write(at_.smoothing, 0);
    WriteNoKnee();
    Commit();
  }

  void WriteThreePointFanCurve(CurvePoint start, CurvePoint knee, CurvePoint top) const {
    int slope = BoundedSlope(start, knee);
    const int extra_slope = BoundedSlope(knee, top) - slope;
    // A knee can only bend the curve upwards.
    if (extra_slope < 0 && top.temperature > start.temperature) slope = BoundedSlope(start, top);
    Write(at_.extra_slope, 0);
    // Keeps the register's bits outside the slope mask, which the other two layouts write as 0.
    WriteRange(start, top, (Read(at_.slope) & ~Registers::kSlopeMask) | slope);
    WriteKnee(knee, std::max(extra_slope, 0));
    Commit();
  }

  void WriteRange(CurvePoint start, CurvePoint full, int slope) const {
    Write(at_.start_temperature, start.temperature);
    Write(at_.full_temperature, full.temperature);
    Write(at_.start_duty, start.duty);
    Write(at_.slope, slope);
  }

  void WriteKnee(CurvePoint knee, int extra_slope) const {
    Write(at_.knee_temperature, knee.temperature);
    Write(at_.knee_smoothing, 0);
    Write(at_.extra_slope, extra_slope | Registers::kKneeEnabled);
    for (const FanRegister further : at_.further_knees) Write(further, 0);
  }

  void WriteNoKnee() const {
    Write(at_.extra_slope, 0);
    for (const FanRegister further : at_.further_knees) Write(further, 0);
  }

  // Has to follow the curve's registers: the load bit is set and cleared again as a pulse, which
  // has the controller take over the values. Both registers are read first to preserve their other
  // bits.
  void Commit() const {
    Write(at_.control, Read(at_.control) | Registers::kAutomatic);
    Write(Registers::kLoad, Read(Registers::kLoad) | Registers::kLoadPulse);
    Write(Registers::kLoad, Read(Registers::kLoad) & ~Registers::kLoadPulse);
  }

  uint8_t Read(FanRegister place) const {
    uint8_t value = 0;
    controller_.Read(place.bank, place.index, &value);
    return value;
  }

  void Write(FanRegister place, int value) const {
    controller_.Write(place.bank, place.index, static_cast<uint8_t>(value));
  }

  const FAN_CONTROL_PROTOCOL& controller_;
  const Registers at_;
};

void ProgramHeader(int header, const FAN_CURVE_RECORD& record, FanMode mode, bool fan_off) {
  if (const auto* controller = LocateProtocol<FAN_CONTROL_PROTOCOL>()) {
    HeaderWriter(*controller, header).Program(record, mode, fan_off);
  }
}

}  // namespace

// Passes false for fan_off, so the CPU fan is never given a temperature at which to stop.
void ProgramCpuFanCurve(const FAN_CURVE_RECORD& record, FanMode mode) {
  ProgramHeader(Registers::kCpuHeader, record, mode, false);
}

void ProgramChassisFanCurve(const FAN_CURVE_RECORD& record, FanMode mode, bool fan_off) {
  ProgramHeader(Registers::kChassisHeader, record, mode, fan_off);
}
