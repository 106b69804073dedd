// The board's fan controller, and the curves that the setup publishes for it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

struct FAN_CONTROL_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("6903637D-EDB3-4B98-A0C3-D4AC7E878BC3");

  void* reserved[4];
  EFI_STATUS (*Read)(uint8_t bank, uint8_t index, uint8_t* value);
  EFI_STATUS (*Write)(uint8_t bank, uint8_t index, uint8_t value);
};
static_assert(offsetof(FAN_CONTROL_PROTOCOL, Read) == 4 * sizeof(void*));

struct FanRegister {
  uint8_t bank;
  uint8_t index;
};

// The registers of one header. The duty rises from the start by `slope`, from the knee on by
// `extra_slope` more, and is full from the full temperature on. Slopes are in eighths of a duty
// step per degree.
struct FanHeaderRegisters {
  static constexpr uint8_t kNeverOff = 0x80;  // In off_temperature.
  static constexpr uint8_t kSlopeMask = 0x7F;
  static constexpr uint8_t kKneeEnabled = 0x80;  // In extra_slope.
  static constexpr uint8_t kAutomatic = 0x80;    // In control.
  // A pulse of kLoadPulse makes the controller take the new curves.
  static constexpr FanRegister kLoad = {0, 0x0A};
  static constexpr uint8_t kLoadPulse = 0x80;

  static constexpr int kCpuHeader = 1;
  static constexpr int kChassisHeader = 2;

  static constexpr FanHeaderRegisters Of(int header) {
    const auto curve = [=](int offset) {
      return FanRegister{0, static_cast<uint8_t>(0x60 + 8 * (header - 1) + offset)};
    };
    const auto knees = [=](int offset) {
      return FanRegister{2, static_cast<uint8_t>(0x10 + 16 * (header - 1) + offset)};
    };
    return {.control = {0, static_cast<uint8_t>(0x14 + header)},
            .off_temperature = curve(0),
            .start_temperature = curve(1),
            .full_temperature = curve(2),
            .start_duty = curve(3),
            .slope = curve(4),
            .smoothing = curve(5),
            .knee_temperature = knees(0),
            .extra_slope = knees(1),
            .knee_smoothing = knees(3),
            .further_knees = {knees(5), knees(9)}};
  }

  FanRegister control;
  FanRegister off_temperature;
  FanRegister start_temperature;
  FanRegister full_temperature;
  FanRegister start_duty;
  FanRegister slope;
  FanRegister smoothing;
  FanRegister knee_temperature;
  FanRegister extra_slope;
  FanRegister knee_smoothing;
  FanRegister further_knees[2];
};

struct FAN_CURVE {
  static constexpr size_t kPoints = 5;
  static constexpr uint32_t kFullDuty = 255;

  std::array<uint32_t, kPoints> temperatures;  // In degrees Celsius.
  std::array<uint32_t, kPoints> duties;

  bool operator==(const FAN_CURVE&) const = default;
};

enum class FanId : uint32_t { kCpu = 14, kChassis = 15 };
enum class FanMode : uint32_t { kStandard, kSilent, kTurbo, kManual, kFullSpeed };
// How a header drives its fan. Only the processor's header can be fixed to PWM.
enum class FanType : uint32_t { kPwm, kDc, kFixedPwm };

struct FAN_CURVE_RECORD {
  // The slots are not in the order of the modes.
  static constexpr size_t SlotOf(FanMode mode) {
    constexpr size_t kSlots[] = {0, 2, 1, 4, 3};
    return kSlots[static_cast<size_t>(mode)];
  }
  FAN_CURVE& curve(FanMode of) { return curves[SlotOf(of)]; }
  const FAN_CURVE& curve(FanMode of) const { return curves[SlotOf(of)]; }

  FanId fan;
  FanMode mode;
  FanType layout;  // kPwm has its fixed profiles programmed with a knee, the others without.
  uint8_t can_stop;
  uint8_t fan_off;  // The fan stops below the Manual curve's first inner point.
  uint8_t reserved[2];
  FAN_CURVE curves[5];
  uint32_t base_temperature;  // These two bound the Manual curve from below.
  uint32_t minimum_duty;
};
static_assert(sizeof(FAN_CURVE_RECORD) == 224);
static_assert(offsetof(FAN_CURVE_RECORD, curves) == 16);

// Installed on a new handle whenever the setup has read the fan settings.
struct FAN_CURVE_DATA_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("668A01C6-3A88-4C0A-9152-A1B83FB84196");

  FAN_CURVE_RECORD cpu;
  FAN_CURVE_RECORD chassis;
};

// Installed without an interface to ask the board to calibrate its fans.
inline constexpr EFI_GUID FAN_OPTIMIZE_REQUEST_PROTOCOL =
    Guid("11E1E16E-6536-45B2-B4BD-1BD92C0516DC");
