// A simulated fan controller with two fans. What is written to it appears on the debug channel.

#include <algorithm>

#include "board/services/hardware/hardware.h"
#include "board/services/services.h"
#include "platform/board_variables.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/protocols/fan_control.h"

namespace board {
namespace {

using Registers = FanHeaderRegisters;
constexpr int kFullDuty = FAN_CURVE::kFullDuty;
constexpr int kSlopeUnit = 8;

constexpr size_t kBanks = 3;
uint8_t registers[kBanks][256];

uint8_t& At(FanRegister place) { return registers[place.bank][place.index]; }

EFI_STATUS Read(uint8_t bank, uint8_t index, uint8_t* value) {
  if (bank >= kBanks) return EFI_INVALID_PARAMETER;
  *value = At({bank, index});
  return EFI_SUCCESS;
}

EFI_STATUS Write(uint8_t bank, uint8_t index, uint8_t value) {
  if (bank >= kBanks) return EFI_INVALID_PARAMETER;
  At({bank, index}) = value;
  DebugPrint("Fan controller: %d:%02X = %02X\n", bank, index, value);
  return EFI_SUCCESS;
}

// A straight line from where the curve starts to rise to where it ends.
void LoadSavedCurve(int header, const FAN_CURVE_RECORD& record) {
  const Registers at = Registers::Of(header);
  const auto& [temperatures, duties] = record.curve(record.mode);
  const bool manual = record.mode == FanMode::kManual;
  const size_t first = manual ? 1 : 0;
  size_t last = first + 1;
  while (last < first + 2 && duties[last] < FAN_CURVE::kFullDuty) ++last;
  const int run = std::max(static_cast<int>(temperatures[last] - temperatures[first]), 1);
  const int rise = static_cast<int>(duties[last] - duties[first]);

  At(at.start_temperature) = static_cast<uint8_t>(temperatures[first]);
  At(at.full_temperature) = static_cast<uint8_t>(temperatures[last]);
  At(at.start_duty) = static_cast<uint8_t>(duties[first]);
  At(at.slope) =
      static_cast<uint8_t>(std::clamp<int>(kSlopeUnit * rise / run, 0, Registers::kSlopeMask));
  At(at.off_temperature) =
      manual && record.fan_off ? At(at.start_temperature) : Registers::kNeverOff;
}

// A real board programs its controller early at power-on. Here nobody reads the fans before the
// setup does, so the curves that it publishes first will do.
void OnCurvesPublished(EFI_EVENT, void*) {
  static bool loaded = false;
  const auto* curves = LocateProtocol<FAN_CURVE_DATA_PROTOCOL>();
  if (curves == nullptr || std::exchange(loaded, true)) return;
  LoadSavedCurve(Registers::kCpuHeader, curves->cpu);
  LoadSavedCurve(Registers::kChassisHeader, curves->chassis);
}

// A real board would slow each fan down until it stalls.
void OnOptimizeRequest(EFI_EVENT, void*) {
  using enum FanCalibrateFlag::ValidFor;
  constexpr uint8_t kLowestPwmPercent = 12;
  constexpr uint8_t kLowestDcPercent = 45;
  const auto* curves = LocateProtocol<FAN_CURVE_DATA_PROTOCOL>();
  if (curves == nullptr || !IsInstalled(FAN_OPTIMIZE_REQUEST_PROTOCOL)) return;
  const bool dc = curves->chassis.layout == FanType::kDc;
  const FanCalibrateData data = {kLowestPwmPercent, dc ? kLowestDcPercent : kLowestPwmPercent};
  const FanCalibrateFlag flag = {kType0, dc ? kType1 : kType0};
  WriteVariable(data.kName, data.kGuid, kStoredBootOnly, AsBytes(data));
  WriteVariable(flag.kName, flag.kGuid, kStoredBootOnly, AsBytes(flag));
  DebugPrint("Fan controller: calibrated\n");
}

FAN_CONTROL_PROTOCOL protocol = {{}, Read, Write};

}  // namespace

int FanDuty(int header, int celsius) {
  const Registers at = Registers::Of(header);
  if (At(at.off_temperature) != Registers::kNeverOff && celsius < At(at.off_temperature)) return 0;
  if (celsius >= At(at.full_temperature)) return kFullDuty;
  const auto rise = [&](FanRegister from, FanRegister slope) {
    return std::max(celsius - At(from), 0) * (At(slope) & Registers::kSlopeMask) / kSlopeUnit;
  };
  int duty = At(at.start_duty) + rise(at.start_temperature, at.slope);
  if (At(at.extra_slope) & Registers::kKneeEnabled)
    duty += rise(at.knee_temperature, at.extra_slope);
  return std::min(duty, kFullDuty);
}

int FanSpeed(int header, int celsius) {
  const int full_rpm = header == Registers::kCpuHeader ? 2400 : 1600;
  return full_rpm * FanDuty(header, celsius) / kFullDuty;
}

void InstallFanController() {
  static const Event published =
      Event::OnProtocol(FAN_CURVE_DATA_PROTOCOL::kGuid, OnCurvesPublished);
  static const Event optimize = Event::OnProtocol(FAN_OPTIMIZE_REQUEST_PROTOCOL, OnOptimizeRequest);
  InstallProtocol(&protocol);
}

}  // namespace board
