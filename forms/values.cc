#include "forms/values.h"

#include <algorithm>

#include "core/variables/cache.h"
#include "forms/callbacks.h"
#include "forms/config_routing.h"
#include "forms/ifr_readers.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "platform/variable.h"

namespace {

constexpr uint8_t kLastMonth = 12;
constexpr uint8_t kLastDay = 31;
constexpr uint8_t kLastHour = 23;
constexpr uint8_t kLastMinute = 59;
constexpr uint8_t kLastSecond = 59;

uint8_t DateTimeStorage(const FORM_CONTROL& control) {
  if (!control.opcode) return EFI_QF_STORAGE_TIME;
  return control.opcode.As<EFI_IFR_DATE>().Flags & EFI_QF_DATE_TIME_STORAGE;
}

// The control's bytes as its storage has them now.
std::optional<std::vector<uint8_t>> ReadStoredValue(const FORM_CONTROL& control) {
  FORM_VARIABLE* variable = GetVariableRecord(control.variable);
  if (!variable) return std::nullopt;
  if (variable->flags & VAR_CACHE_ONLY) return GetControlBytes(control);

  const size_t offset = IfrStorageOffset(control);
  std::vector<uint8_t> value(ControlStorageWidth(control));
  if (IsDirectNvramVariable(control.variable, *variable)) {
    const Buffer stored = ReadEngineVariable(control.variable);
    if (stored.empty()) return value;
    if (stored.size() < offset + value.size()) return std::nullopt;
    CopyBytes(value, stored.bytes().subspan(offset));
    return value;
  }
  Buffer extracted;
  if (variable->size < offset + value.size() ||
      EFI_ERROR(ExtractVariableConfig(*variable, extracted, offset, value.size()))) {
    return std::nullopt;
  }
  CopyBytes(value, extracted.bytes());
  return value;
}

template <typename T>
T GetControlValue(const FORM_CONTROL& control) {
  const std::vector<uint8_t> bytes = GetControlBytes(control);
  return ByteReader(bytes).Read<T>();
}

uint8_t FirstInRange(uint8_t wanted, uint8_t current, uint8_t last, uint8_t fallback) {
  if (wanted <= last) return wanted;
  return current <= last ? current : fallback;
}

EFI_STATUS CacheDate(const FORM_CONTROL& control, const EFI_TIME& time) {
  const auto current = GetControlValue<EFI_HII_DATE>(control);
  const EFI_HII_DATE date = {time.Year, FirstInRange(time.Month, current.Month, kLastMonth, 1),
                             FirstInRange(time.Day, current.Day, kLastDay, 1)};
  return SetControlBytes(control, AsBytes(date));
}

EFI_STATUS CacheTime(const FORM_CONTROL& control, const EFI_TIME& time) {
  const auto current = GetControlValue<EFI_HII_TIME>(control);
  const EFI_HII_TIME clock = {FirstInRange(time.Hour, current.Hour, kLastHour, 0),
                              FirstInRange(time.Minute, current.Minute, kLastMinute, 0),
                              FirstInRange(time.Second, current.Second, kLastSecond, 0)};
  return SetControlBytes(control, AsBytes(clock));
}

void ReadCachedDateTime(const FORM_CONTROL& control, EFI_TIME& time) {
  if (control.opcode.Is(EFI_IFR_DATE_OP)) {
    const auto date = GetControlValue<EFI_HII_DATE>(control);
    time.Year = date.Year;
    time.Month = date.Month;
    time.Day = date.Day;
  } else {
    const auto clock = GetControlValue<EFI_HII_TIME>(control);
    time.Hour = clock.Hour;
    time.Minute = clock.Minute;
    time.Second = clock.Second;
  }
}

}  // namespace

size_t ControlStorageWidth(const FORM_CONTROL& control) {
  const IfrOpcode opcode = control.opcode;
  if (!opcode.Is(EFI_IFR_ORDERED_LIST_OP)) return IfrStorageWidth(opcode);
  return opcode.As<EFI_IFR_ORDERED_LIST>().MaxContainers *
         IfrOptionType(opcode.Find(EFI_IFR_ONE_OF_OPTION_OP)).width;
}

size_t ControlValueWidth(const FORM_CONTROL& control) {
  switch (control.opcode.code()) {
    case EFI_IFR_TEXT_OP:
      return sizeof(EFI_STRING_ID);
    case EFI_IFR_ORDERED_LIST_OP:
      return control.opcode.As<EFI_IFR_ORDERED_LIST>().MaxContainers;
    default:
      return IfrStorageWidth(control.opcode);
  }
}

std::vector<uint8_t> GetControlBytes(const FORM_CONTROL& control) {
  std::vector<uint8_t> value(ControlStorageWidth(control));
  if (!value.empty()) GetVariableCacheValue(control.variable, IfrStorageOffset(control), value);
  return value;
}

uint64_t GetControlNumber(const FORM_CONTROL& control) {
  const size_t width = std::min(IfrStorageWidth(control.opcode), sizeof(uint64_t));
  return width == 0 ? 0
                    : GetVariableCacheNumber(control.variable, IfrStorageOffset(control), width);
}

std::u16string GetControlText(const FORM_CONTROL& control) {
  return TextInField(GetControlBytes(control));
}

EFI_STATUS SetControlBytes(const FORM_CONTROL& control, std::span<const uint8_t> value) {
  SecretBytes bytes(ControlStorageWidth(control));
  if (bytes.empty()) return EFI_INVALID_PARAMETER;
  CopyBytes(bytes, value);
  return SetVariableCacheValue(control.variable, IfrStorageOffset(control), bytes);
}

EFI_STATUS SetControlNumber(const FORM_CONTROL& control, uint64_t value) {
  return SetControlBytes(control, AsBytes(value));
}

EFI_STATUS UpdateVariableCacheValue(VariableNumber number, size_t offset,
                                    std::span<const uint8_t> value) {
  SecretBytes cached(value.size());
  GetVariableCacheValue(number, offset, cached);
  return SameBytes(cached, value) ? EFI_SUCCESS : SetVariableCacheValue(number, offset, value);
}

EFI_STATUS LoadControlValue(const FORM_CONTROL& control) {
  if (control.opcode.Is(EFI_IFR_DATE_OP, EFI_IFR_TIME_OP) &&
      DateTimeStorage(control) != EFI_QF_STORAGE_NORMAL) {
    return EFI_SUCCESS;
  }
  if (ControlStorageWidth(control) == 0) return EFI_UNSUPPORTED;

  const std::optional<std::vector<uint8_t>> stored = ReadStoredValue(control);
  if (!stored) return EFI_SUCCESS;
  if (*stored != GetControlBytes(control)) {
    return VariableCacheAccess(kCacheWrite, WorkingVariableCache, control.variable,
                               IfrStorageOffset(control), *stored);
  }
  if (control.Has(CTL_INTERACTIVE)) {
    SaveOldControlValue(nullptr);
    CallControlCallback(control, control.question_id, ENGINE_CALLBACK_ACTION::kRetrieve);
  }
  return EFI_SUCCESS;
}

bool IsClockControl(const FORM_CONTROL& control) {
  return DateTimeStorage(control) == EFI_QF_STORAGE_TIME;
}

bool IsCachedDateTime(const FORM_CONTROL& control) {
  return DateTimeStorage(control) == EFI_QF_STORAGE_NORMAL;
}

EFI_STATUS GetControlDateTime(const FORM_CONTROL& control, EFI_TIME& time) {
  bool enabled = false;
  bool pending = false;
  switch (DateTimeStorage(control)) {
    case EFI_QF_STORAGE_TIME:
      return gRT->GetTime(&time, nullptr);
    case EFI_QF_STORAGE_WAKEUP:
      return gRT->GetWakeupTime(&enabled, &pending, &time);
    case EFI_QF_STORAGE_NORMAL:
      ReadCachedDateTime(control, time);
      return EFI_SUCCESS;
    default:
      return EFI_UNSUPPORTED;
  }
}

EFI_STATUS SetControlDateTime(const FORM_CONTROL& control, const EFI_TIME& time) {
  switch (DateTimeStorage(control)) {
    case EFI_QF_STORAGE_TIME:
      return gRT->SetTime(&time);
    case EFI_QF_STORAGE_WAKEUP:
      return gRT->SetWakeupTime(true, &time);
    case EFI_QF_STORAGE_NORMAL:
      return control.opcode.Is(EFI_IFR_DATE_OP) ? CacheDate(control, time)
                                                : CacheTime(control, time);
    default:
      return EFI_UNSUPPORTED;
  }
}

bool IsEnginePasswordControl(const FORM_CONTROL& control) {
  return control.variable == kVarPasswords || control.variable == kVarHddSecurity;
}
