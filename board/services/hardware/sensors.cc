// Simulated sensors. Readings waver a little, and the processor gets cooler as its fan speeds up.

#include "board/services/hardware/hardware.h"
#include "board/services/services.h"
#include "generated/board_forms.h"
#include "platform/firmware.h"
#include "platform/protocols/board_readings.h"
#include "platform/protocols/fan_control.h"

namespace board {
namespace {

using forms::VarOverclock;
constexpr int kCpuHeader = FanHeaderRegisters::kCpuHeader;
constexpr int kChassisHeader = FanHeaderRegisters::kChassisHeader;

// From -reach to reach.
int Noise(int reach) {
  static uint32_t state = 1;
  state = state * 1664525 + 1013904223;
  return static_cast<int>((state >> 16) % static_cast<uint32_t>(2 * reach + 1)) - reach;
}

// --- Temperatures, in tenths of a degree ---

int cpu_temperature = 450;

// Each reading is a step towards the temperature at which the fan would hold the processor.
int StepCpuTemperature() {
  constexpr int kUncooled = 560;
  constexpr int kFullCooling = 180;
  constexpr int kFull = FAN_CURVE::kFullDuty;
  const int balance = kUncooled - kFullCooling * FanDuty(kCpuHeader, cpu_temperature / 10) / kFull;
  cpu_temperature += (balance - cpu_temperature) / 8 + Noise(14);
  return cpu_temperature;
}

int32_t GetTemperature(Sensor sensor) {
  constexpr int kBoardTemperature = 333;
  if (sensor == Sensor::kCpuTemperature) return StepCpuTemperature();
  return sensor == Sensor::kBoardTemperature ? kBoardTemperature + Noise(4) : 0;
}

// Both headers follow the processor's temperature.
int32_t GetFanSpeed(Sensor sensor) {
  if (sensor != Sensor::kCpuFan && sensor != Sensor::kChassisFan) return 0;
  const int rpm =
      FanSpeed(sensor == Sensor::kCpuFan ? kCpuHeader : kChassisHeader, cpu_temperature / 10);
  return rpm != 0 ? rpm + Noise(6) : 0;
}

// --- Voltages, in millivolts ---

// Each choice after "Auto" is one step above the last, starting at the nominal voltage.
template <size_t kSetting, int kNominal, int kStep>
EFI_STATUS ReadSupply(uint64_t* millivolts) {
  const uint8_t choice = StoredTuningSetting(kSetting);
  const uint64_t steps = choice != 0 ? choice - 1 : 0;
  *millivolts = kNominal + steps * kStep;
  return EFI_SUCCESS;
}

int32_t GetVoltage(Sensor sensor) {
  constexpr int kConverterStep = 8;
  const int ripple = Noise(1) * kConverterStep;
  // clang-format off
  switch (sensor) {
    case Sensor::kCoreVoltage: return 1232 + ripple;
    case Sensor::kRail3V3:     return 3328 + ripple;
    case Sensor::kRail5V:      return 5040 + 2 * ripple;
    case Sensor::kRail12V:     return 12096 + 4 * ripple;
    default:                   return 0;
  }
  // clang-format on
}

EFI_STATUS ReadCoreSupply(uint64_t* millivolts) {
  *millivolts = static_cast<uint64_t>(GetVoltage(Sensor::kCoreVoltage));
  return EFI_SUCCESS;
}

using Supply = VOLTAGE_READER_PROTOCOL;
constexpr struct {
  EFI_GUID guid;
  Supply reader;
} kSupplies[] = {
    {Supply::kCoreGuid, {ReadCoreSupply}},
    {Supply::kSocGuid, {ReadSupply<VarOverclock::soc_voltage, 1000, 25>}},
    {Supply::kMemoryGuid, {ReadSupply<VarOverclock::dram_voltage, 1200, 50>}},
    {Supply::kChipsetGuid, {ReadSupply<VarOverclock::chipset_voltage, 1050, 50>}},
    {Supply::kPllGuid, {ReadSupply<VarOverclock::pll_voltage, 1800, 50>}},
    {Supply::kTerminationGuid, {ReadSupply<VarOverclock::dram_termination_voltage, 600, 25>}},
};

HARDWARE_MONITOR_PROTOCOL monitor = {GetTemperature, GetVoltage, GetFanSpeed};

}  // namespace

void InstallSensors() {
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &monitor);
  for (const auto& supply : kSupplies) InstallProtocol(handle, supply.guid, &supply.reader);
}

}  // namespace board
