#include "app/fan/fan_settings.h"

#include "app/fan/fan_registers.h"
#include "core/variables/cache.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/protocols/chipset_register.h"

namespace {

constexpr uint32_t kTopTemperature = 75;  // Of a Manual curve.
constexpr uint32_t kFullDuty = FAN_CURVE::kFullDuty;
constexpr FAN_CURVE kFullSpeedCurve = {{0, 100, 100, 100, 100},
                                       {kFullDuty, kFullDuty, kFullDuty, kFullDuty, kFullDuty}};

// The board's variables index their arrays by these.
constexpr size_t kPwm = 0;
constexpr size_t kDc = 1;
constexpr size_t IndexOf(FanType type) { return type == FanType::kDc ? kDc : kPwm; }

FAN_CURVE_RECORD cpu_presets[2];
FAN_CURVE_RECORD chassis_presets[2];
FAN_CURVE_DATA_PROTOCOL live;

FAN_CURVE_RECORD& Preset(FanId fan, FanType type) {
  return (fan == FanId::kCpu ? cpu_presets : chassis_presets)[IndexOf(type)];
}

FAN_CURVE_RECORD& Live(FanId fan) { return fan == FanId::kCpu ? live.cpu : live.chassis; }

// A byte that the cached value lacks reads as 0.
template <typename Layout>
Layout ReadCached() {
  Layout value = {};
  CopyBytes(AsWritableBytes(value), FindCachedVariable(Layout::kName, Layout::kGuid));
  return value;
}

// --- From the variables to the records ---

// What the board's variables say of one fan.
struct FanSources {
  FanId id;
  const AerixFan& settings;
  std::span<const AerixConfig::StandardCurve, 2> standard_curves;
  uint8_t detected_type;
  FanCalibrateFlag::ValidFor calibrated_for;
  std::optional<uint8_t> calibrated_percent;
  uint8_t temperature_offset = 0;
};

// By how much the processor's sensor reads low.
uint8_t ReadTemperatureOffset() {
  constexpr uint32_t kRegister = 0x8290;
  auto* chipset = LocateProtocol<CHIPSET_REGISTER_PROTOCOL>();
  uint8_t offset = 0;
  if (chipset == nullptr || EFI_ERROR(chipset->Prepare(chipset))) return 0;
  return EFI_ERROR(chipset->ReadMonitor8(chipset, kRegister, &offset)) ? 0 : offset;
}

FanType TypeOf(const FanSources& fan) {
  const FanControlMode control = fan.settings.control_mode;
  const bool is_dc = control == FanControlMode::kType1 ||
                     (control <= FanControlMode::kDetectedType && fan.detected_type == kDc);
  return is_dc ? FanType::kDc : FanType::kPwm;
}

FanMode ModeOf(const AerixFan& settings) {
  if (settings.control_mode == FanControlMode::kFullSpeed) return FanMode::kFullSpeed;
  const FanMode mode{settings.profile};
  return mode <= FanMode::kFullSpeed ? mode : FanMode::kStandard;
}

uint32_t MinimumDuty(const FanSources& fan, FanType type) {
  using enum FanCalibrateFlag::ValidFor;
  constexpr uint32_t kUncalibratedPercent[] = {20, 60};
  const bool calibrated = fan.calibrated_percent && type == TypeOf(fan) &&
                          fan.calibrated_for == (type == FanType::kDc ? kType1 : kType0);
  return DutyOfPercent(calibrated ? *fan.calibrated_percent : kUncalibratedPercent[IndexOf(type)]);
}

// The Standard curve with each temperature moved by `direction` times its offset.
FAN_CURVE ProfileCurve(const FanSources& fan, FanType type, const uint8_t (&offsets)[5],
                       int direction) {
  const AerixConfig::StandardCurve& standard = fan.standard_curves[IndexOf(type)];
  const size_t last_corrected = type == FanType::kDc ? 1 : 2;
  FAN_CURVE curve = kFullSpeedCurve;
  std::ranges::copy(standard.duties, curve.duties.begin());
  for (size_t i = 0; i < FAN_CURVE::kPoints; ++i) {
    const int correction = i >= 1 && i <= last_corrected ? fan.temperature_offset : 0;
    const int temperature = standard.temperatures[i] + direction * offsets[i] - correction;
    curve.temperatures[i] = static_cast<uint32_t>(std::max(temperature, 0));
  }
  return curve;
}

FAN_CURVE ManualCurve(const AerixFan& settings, size_t type, const FAN_CURVE_RECORD& record) {
  FAN_CURVE curve = {{record.base_temperature, settings.lower_temperature[type],
                      settings.middle_temperature[type], settings.top_temperature, kTopTemperature},
                     {record.minimum_duty, DutyOfPercent(settings.lower_duty_percent[type]),
                      DutyOfPercent(settings.middle_duty_percent[type]),
                      DutyOfPercent(settings.top_duty_percent), kFullDuty}};
  NormalizeCurveTemperatures(curve.temperatures, record.base_temperature);
  return curve;
}

FAN_CURVE_RECORD BuildPreset(const FanSources& fan, FanType type, const AerixConfig& config) {
  const size_t index = IndexOf(type);
  FAN_CURVE_RECORD record = {};
  record.fan = fan.id;
  record.mode = ModeOf(fan.settings);
  record.layout = fan.id == FanId::kCpu ? FanType::kFixedPwm : type;
  record.can_stop = record.layout == FanType::kDc;
  record.fan_off = record.can_stop ? fan.settings.fan_off : 0;
  record.minimum_duty = MinimumDuty(fan, type);
  record.curve(FanMode::kStandard) = ProfileCurve(fan, type, {}, 0);
  record.curve(FanMode::kTurbo) = ProfileCurve(fan, type, config.turbo_offsets[index], -1);
  record.curve(FanMode::kSilent) = ProfileCurve(fan, type, config.silent_offsets[index], +1);
  record.curve(FanMode::kFullSpeed) = kFullSpeedCurve;
  record.curve(FanMode::kManual) = ManualCurve(fan.settings, index, record);
  return record;
}

void BuildRecords(const FanSources& fan, const AerixConfig& config) {
  for (const FanType type : {FanType::kPwm, FanType::kDc}) {
    Preset(fan.id, type) = BuildPreset(fan, type, config);
  }
  Live(fan.id) = Preset(fan.id, TypeOf(fan));
}

// --- And back ---

void StoreManualCurve(AerixFan& settings, size_t type, const FAN_CURVE& curve,
                      uint32_t minimum_duty) {
  const auto& [temperatures, duties] = curve;
  const auto percent = [](uint32_t duty) { return static_cast<uint8_t>(PercentOfDuty(duty)); };
  settings.lower_temperature[type] = static_cast<uint8_t>(temperatures[1]);
  settings.middle_temperature[type] = static_cast<uint8_t>(temperatures[2]);
  settings.top_temperature = static_cast<uint8_t>(std::min(temperatures[3], kTopTemperature));
  settings.lower_duty_percent[type] = percent(std::max(duties[1], minimum_duty));
  settings.middle_duty_percent[type] = percent(duties[2]);
  settings.top_duty_percent = percent(duties[3] >= minimum_duty ? duties[3] : kFullDuty);
}

void StoreProfile(const FAN_CURVE_RECORD& record, FanType type) {
  AerixVariable aerix = ReadCached<AerixVariable>();
  AerixFan& settings = record.fan == FanId::kCpu ? aerix.cpu : aerix.chassis;
  if (record.mode == FanMode::kFullSpeed) {
    settings.control_mode = FanControlMode::kFullSpeed;
  } else {
    settings.control_mode = type == FanType::kDc ? FanControlMode::kType1 : FanControlMode::kType0;
    settings.profile = static_cast<uint8_t>(record.mode);
  }
  if (record.mode == FanMode::kManual) {
    StoreManualCurve(settings, IndexOf(type), record.curve(FanMode::kManual), record.minimum_duty);
    if (record.fan == FanId::kChassis && type == FanType::kDc) settings.fan_off = record.fan_off;
  }
  CopyBytes(FindCachedVariable(AerixVariable::kName, AerixVariable::kGuid), AsBytes(aerix));
}

// A general-purpose pin of the chipset chooses between the two drives.
void SwitchChassisDrive(FanType type) {
  constexpr uint64_t kOutputEnable = 0xFEC30000;
  constexpr uint64_t kOutputLevel = 0xFEC30008;
  constexpr uint32_t kPin = 1 << 3;
  if (type == FanType::kPwm) {
    hw::Write32(kOutputEnable, hw::Read32(kOutputEnable) & ~kPin);
  } else if (type == FanType::kDc) {
    hw::Write32(kOutputEnable, hw::Read32(kOutputEnable) | kPin);
    hw::Write32(kOutputLevel, hw::Read32(kOutputLevel) & ~kPin);
  }
}

// Reinstalling wakes the board's listeners as the first installation did, and needs no new handle.
void PublishLiveRecords() {
  static EFI_HANDLE handle = nullptr;
  if (handle == nullptr) {
    InstallProtocol(handle, &live);
  } else {
    gBS->ReinstallProtocolInterface(handle, &FAN_CURVE_DATA_PROTOCOL::kGuid, &live, &live);
  }
}

}  // namespace

void SyncFanVariables() {
  const auto aerix = ReadCached<AerixVariable>();
  const auto config = ReadCached<AerixConfig>();
  const auto detected = ReadBoardVariable<SetupHWMFeatures>().value_or(SetupHWMFeatures());
  const auto valid = ReadBoardVariable<FanCalibrateFlag>().value_or(FanCalibrateFlag());
  const auto lowest = ReadBoardVariable<FanCalibrateData>();

  BuildRecords(
      {FanId::kCpu, aerix.cpu, config.cpu, detected.cpu_fan_type, valid.cpu,
       lowest ? std::optional(lowest->cpu_percent) : std::nullopt, ReadTemperatureOffset()},
      config);
  BuildRecords({FanId::kChassis, aerix.chassis, config.chassis, detected.chassis_fan_type,
                valid.chassis, lowest ? std::optional(lowest->chassis_percent) : std::nullopt},
               config);
  PublishLiveRecords();
}

const FAN_CURVE_RECORD& LiveFanRecord(FanId fan) { return Live(fan); }

void LoadFanPresetCurves(FanId fan, FanType type) {
  if (fan == FanId::kChassis) SwitchChassisDrive(type);
  Live(fan) = Preset(fan, type);
}

void ApplyFanProfile(FanId fan, FanMode mode, const FAN_CURVE& manual_curve, FanType type,
                     bool fan_off) {
  FAN_CURVE_RECORD& preset = Preset(fan, type);
  FAN_CURVE_RECORD& record = Live(fan);
  if (type == FanType::kFixedPwm) preset.layout = FanType::kPwm;
  record.mode = mode;
  if (mode == FanMode::kManual) {
    preset.curve(mode) = record.curve(mode) = manual_curve;
    if (preset.can_stop) preset.fan_off = record.fan_off = fan_off;
  }
  StoreProfile(record, type);
  if (fan == FanId::kCpu) {
    ProgramCpuFanCurve(preset, mode);
  } else {
    ProgramChassisFanCurve(preset, mode, fan_off && type == FanType::kDc);
  }
}

void NormalizeCurveTemperatures(std::span<uint32_t, FAN_CURVE::kPoints> temperatures,
                                uint32_t base) {
  temperatures[0] = base;
  for (uint32_t i = 1; i < FAN_CURVE::kPoints; ++i) {
    temperatures[i] = std::max(temperatures[i], base + kMinPointDistance * (i - 1));
  }
  temperatures[4] = std::min(temperatures[4], kTopTemperature);
  temperatures[3] = std::min(temperatures[3], temperatures[4]);
  temperatures[2] = std::min(temperatures[2], temperatures[3] - kMinPointDistance);
  temperatures[1] = std::min(temperatures[1], temperatures[2] - kMinPointDistance);
}
