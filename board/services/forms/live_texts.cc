// The texts of the board's forms that describe the running machine.
#include "board/services/forms/forms.h"
#include "generated/board_forms.h"
#include "platform/firmware.h"
#include "platform/firmware_identity.h"
#include "platform/format.h"
#include "platform/hardware.h"
#include "platform/protocols/board_readings.h"
#include "platform/text.h"

namespace board {
namespace {

using namespace forms;

void SetText(EFI_HII_HANDLE package, EFI_STRING_ID id, const std::u16string& text) {
  const auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  char languages[128] = {};
  size_t size = sizeof languages;
  if (!strings || EFI_ERROR(strings->GetLanguages(strings, package, languages, &size))) return;
  for (std::string_view rest = languages; !rest.empty();) {
    const std::string language(rest.substr(0, rest.find(';')));
    strings->SetString(strings, package, id, language.c_str(), text.c_str(), nullptr);
    rest.remove_prefix(std::min(rest.size(), language.size() + 1));
  }
}

std::u16string Temperature(const HARDWARE_MONITOR_PROTOCOL& monitor, Sensor sensor) {
  return Format(u"%d\u00B0C", monitor.GetTemperature(sensor) / 10);
}

std::u16string FanSpeed(const HARDWARE_MONITOR_PROTOCOL& monitor, Sensor sensor) {
  return Format(u"%d RPM", monitor.GetFanSpeed(sensor));
}

std::u16string Voltage(const HARDWARE_MONITOR_PROTOCOL& monitor, Sensor sensor) {
  const int32_t millivolts = monitor.GetVoltage(sensor);
  return Format(u"%d.%03d V", millivolts / 1000, millivolts % 1000);
}

constexpr struct {
  EFI_QUESTION_ID question;
  EFI_STRING_ID text;
  Sensor sensor;
  std::u16string (*read)(const HARDWARE_MONITOR_PROTOCOL&, Sensor);
} kSensorRows[] = {
    {kQuestionCpuTemperature, STR_CPU_TEMPERATURE_VALUE, Sensor::kCpuTemperature, Temperature},
    {kQuestionBoardTemperature, STR_BOARD_TEMPERATURE_VALUE, Sensor::kBoardTemperature,
     Temperature},
    {kQuestionCpuFan, STR_CPU_FAN_VALUE, Sensor::kCpuFan, FanSpeed},
    {kQuestionChassisFan, STR_CHASSIS_FAN_VALUE, Sensor::kChassisFan, FanSpeed},
    {kQuestionCoreVoltage, STR_CORE_VOLTAGE_VALUE, Sensor::kCoreVoltage, Voltage},
    {kQuestionRail3v3, STR_RAIL_3V3_VALUE, Sensor::kRail3V3, Voltage},
    {kQuestionRail5v, STR_RAIL_5V_VALUE, Sensor::kRail5V, Voltage},
    {kQuestionRail12v, STR_RAIL_12V_VALUE, Sensor::kRail12V, Voltage},
};

}  // namespace

void DescribePlatform(EFI_HII_HANDLE package) {
  constexpr uint32_t kCpuidSignature = 1;
  const uint32_t revision = gST->Hdr.Revision;
  SetText(package, STR_BOARD_MODEL_VALUE, Widen(RunningFirmware().model));
  SetText(package, STR_FIRMWARE_VERSION_VALUE, Format(u"%04d", RunningFirmware().version));
  SetText(package, STR_BUILD_DATE_VALUE, Widen(RunningFirmware().date));
  SetText(package, STR_UEFI_REVISION_VALUE,
          Format(u"%d.%d", revision >> 16, (revision & 0xFFFF) / 10));
  SetText(package, STR_PROCESSOR_SIGNATURE_VALUE, Format(u"%08X", hw::Cpuid(kCpuidSignature).eax));

  auto* summary = LocateProtocol<SYSTEM_SUMMARY_PROTOCOL>();
  SYSTEM_SUMMARY_PROTOCOL::Processor* processor = nullptr;
  if (summary && !EFI_ERROR(summary->GetProcessor(summary, 0, &processor))) {
    SetText(package, STR_PROCESSOR_VALUE, Widen(processor->name));
  }
  if (const auto* values = LocateProtocol<PLATFORM_VALUE_PROTOCOL>()) {
    SetText(package, STR_TOTAL_MEMORY_VALUE, Format(u"%d MB", values->memory_megabytes));
  }
}

void RefreshSensorText(EFI_HII_HANDLE package, EFI_QUESTION_ID question) {
  const auto* monitor = LocateProtocol<HARDWARE_MONITOR_PROTOCOL>();
  for (const auto& row : kSensorRows) {
    if (monitor && row.question == question)
      SetText(package, row.text, row.read(*monitor, row.sensor));
  }
}

}  // namespace board
