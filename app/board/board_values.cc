// The board's clocks and sensors, and their texts.

#include "app/board/board_info.h"
#include "app/board/tuning_profile.h"
#include "app/fan/fan_settings.h"
#include "core/hii_strings.h"
#include "core/variables/cache.h"
#include "generated/strings.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"
#include "platform/firmware_identity.h"
#include "platform/format.h"
#include "platform/protocols/board_readings.h"
#include "platform/text.h"

namespace {

constexpr size_t kMaxTextLength = 80;

int64_t PlatformValue(uint32_t PLATFORM_VALUE_PROTOCOL::*value) {
  const auto* values = LocateProtocol<PLATFORM_VALUE_PROTOCOL>();
  return values != nullptr ? values->*value : 0;
}

int64_t ReadSensor(HARDWARE_MONITOR_PROTOCOL::Reader HARDWARE_MONITOR_PROTOCOL::*reader,
                   Sensor sensor) {
  const auto* monitor = LocateProtocol<HARDWARE_MONITOR_PROTOCOL>();
  return monitor != nullptr ? (monitor->*reader)(sensor) : 0;
}

std::u16string Warned(bool warn, const std::u16string& text) {
  return warn ? kWarningColor + text : text;
}

std::u16string VoltageText(BoardValue value, int64_t lowest, int64_t highest) {
  const int64_t millivolts = GetBoardValue(value);
  return Warned(millivolts < lowest || millivolts > highest,
                Format(u"%d.%03d V", millivolts / 1000, millivolts % 1000));
}

std::u16string TemperatureText(BoardValue value, int64_t too_hot) {
  const int64_t celsius = GetBoardValue(value);
  return Warned(celsius >= too_hot, Format(u"%d°C", celsius));
}

std::u16string RatioText(int64_t ratio) {
  std::u16string text = Format(u"%d.%03d", ratio / 1000, ratio % 1000);
  text.erase(text.find_last_not_of(u'0') + 1);
  if (text.back() == u'.') text.pop_back();
  return text + u'x';
}

std::u16string FanText(BoardValue value, AerixFan AerixVariable::*fan) {
  const int64_t rpm = GetBoardValue(value);
  if (rpm == 0) return kLabelColor + GetHiiString(STR_NOT_AVAILABLE);
  const AerixVariable* settings = FindCachedVariable<AerixVariable>();
  const int limit = settings != nullptr ? (settings->*fan).speed_low_limit : 0;
  return Warned(limit != 0 && rpm <= (limit + 1) * 100, Format(u"%d RPM", rpm));
}

// A long name is broken into two lines.
std::u16string CpuName() {
  constexpr size_t kLineLength = 38;
  auto* summary = LocateProtocol<SYSTEM_SUMMARY_PROTOCOL>();
  SYSTEM_SUMMARY_PROTOCOL::Processor* processor = nullptr;
  if (summary == nullptr || EFI_ERROR(summary->GetProcessor(summary, 0, &processor)) ||
      processor == nullptr || processor->name == nullptr) {
    return u" ";
  }
  std::u16string name = Widen(processor->name).substr(0, kMaxTextLength);
  const size_t space = name.rfind(u' ', kLineLength - 1);
  if (name.size() >= kLineLength && space != name.npos) name[space] = u'\n';
  return name;
}

}  // namespace

void InitBoardInfo() {
  SyncFanVariables();
  SyncMemoryProfileSetting();
  BuildSataPortTexts();
}

uint64_t ReadSupplyMillivolts(const EFI_GUID& supply) {
  const auto* reader = static_cast<VOLTAGE_READER_PROTOCOL*>(LocateProtocol(supply));
  uint64_t millivolts = 0;
  if (reader != nullptr) reader->Read(&millivolts);
  return millivolts;
}

int64_t GetBoardValue(BoardValue value) {
  using Monitor = HARDWARE_MONITOR_PROTOCOL;
  using Platform = PLATFORM_VALUE_PROTOCOL;
  switch (value) {
    case BoardValue::kCpuMhz:
      return PlatformValue(&Platform::cpu_mhz);
    case BoardValue::kReferenceClock:
      return PlatformValue(&Platform::reference_clock);
    case BoardValue::kCpuRatio:
      return PlatformValue(&Platform::cpu_ratio);
    case BoardValue::kMemoryMhz:
      return PlatformValue(&Platform::memory_mhz);
    case BoardValue::kMemoryMegabytes:
      return PlatformValue(&Platform::memory_megabytes);
    case BoardValue::kCpuCelsius:
      return ReadSensor(&Monitor::GetTemperature, Sensor::kCpuTemperature) / 10;
    case BoardValue::kBoardCelsius:
      return ReadSensor(&Monitor::GetTemperature, Sensor::kBoardTemperature) / 10;
    case BoardValue::kCoreMillivolts:
      return ReadSensor(&Monitor::GetVoltage, Sensor::kCoreVoltage);
    case BoardValue::kRail12VMillivolts:
      return ReadSensor(&Monitor::GetVoltage, Sensor::kRail12V);
    case BoardValue::kRail5VMillivolts:
      return ReadSensor(&Monitor::GetVoltage, Sensor::kRail5V);
    case BoardValue::kRail3V3Millivolts:
      return ReadSensor(&Monitor::GetVoltage, Sensor::kRail3V3);
    case BoardValue::kMemoryMillivolts:
      return static_cast<int64_t>(ReadSupplyMillivolts(VOLTAGE_READER_PROTOCOL::kMemoryGuid));
    case BoardValue::kCpuFanRpm:
      return ReadSensor(&Monitor::GetFanSpeed, Sensor::kCpuFan);
    case BoardValue::kChassisFanRpm:
      return ReadSensor(&Monitor::GetFanSpeed, Sensor::kChassisFan);
  }
  return 0;
}

std::u16string GetBoardInfoText(BoardChannel channel) {
  using enum BoardValue;
  switch (channel) {
    case BoardChannel::kBoardName:
      return Format(u"%a    BIOS Ver. %04d", RunningFirmware().model, RunningFirmware().version);
    case BoardChannel::kCpuName:
      return CpuName();
    case BoardChannel::kCpuClock:
      return Format(u"%d MHz", GetBoardValue(kCpuMhz));
    case BoardChannel::kReferenceClock: {
      const int64_t tenths = GetBoardValue(kReferenceClock);
      return Format(u"%d.%d MHz", tenths / 10, tenths % 10);
    }
    case BoardChannel::kCpuRatio:
      return RatioText(GetBoardValue(kCpuRatio));
    case BoardChannel::kCoreVoltage:
      return VoltageText(kCoreMillivolts, 0, 1630);
    case BoardChannel::kCpuTemperature:
      return TemperatureText(kCpuCelsius, 85);
    case BoardChannel::kBoardTemperature:
      return TemperatureText(kBoardCelsius, 60);
    case BoardChannel::kMemorySummary:
      return Format(u"%d MB (DDR4 %dMHz)", GetBoardValue(kMemoryMegabytes),
                    GetBoardValue(kMemoryMhz));
    case BoardChannel::kMemoryClock:
      return Format(u"%d MHz", GetBoardValue(kMemoryMhz));
    case BoardChannel::kMemoryVoltage:
      return VoltageText(kMemoryMillivolts, 0, 2000);
    case BoardChannel::kMemorySize:
      return Format(u"%d MB", GetBoardValue(kMemoryMegabytes));
    case BoardChannel::kRail3V3:
      return VoltageText(kRail3V3Millivolts, 2970, 3630);
    case BoardChannel::kRail5V:
      return VoltageText(kRail5VMillivolts, 4500, 5500);
    case BoardChannel::kRail12V:
      return VoltageText(kRail12VMillivolts, 10800, 13200);
    case BoardChannel::kCpuFan:
      return FanText(kCpuFanRpm, &AerixVariable::cpu);
    case BoardChannel::kChassisFan:
      return FanText(kChassisFanRpm, &AerixVariable::chassis);
  }
  return {};
}

std::u16string GetDimmSlotText(size_t slot) {
  constexpr const char16_t* kSlotNames[BOARD_GUI_PROFILE::kDimmSlots] = {u"DIMM_A1", u"DIMM_B1"};
  std::u16string label = Format(u"%s%s: %s", kLabelColor, kSlotNames[slot], kValueColor);
  const auto* memory = LocateProtocol<MEMORY_INFO_PROTOCOL>();
  if (memory == nullptr) return label;
  MEMORY_INFO_PROTOCOL::Module module = {};
  if (EFI_ERROR(memory->GetModule(slot, &module))) return label + GetHiiString(STR_NOT_AVAILABLE);
  return label +
         Format(u"%s %dMB %dMHz", TextInField(AsBytes(module.name)), module.megabytes, module.mhz);
}

bool TestSetupByte448() {
  const SetupVariable* setup = FindCachedVariable<SetupVariable>();
  return setup == nullptr || setup->animations_off == 0;
}
