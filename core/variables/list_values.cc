#include "core/variables/list_values.h"

#include <algorithm>

#include "core/boot/legacy_order.h"
#include "core/boot/options.h"
#include "core/boot/order_edit.h"
#include "core/hooks.h"
#include "core/languages.h"
#include "core/variables/cache.h"
#include "platform/text.h"

namespace {

// A variable's whole new value; nothing when the control's value is not acceptable.
using Converted = std::optional<std::vector<uint8_t>>;

constexpr size_t kEntrySize = sizeof(uint16_t);

template <typename IsDisabled>
void MarkEntries(MutableByteSpan entries, uint16_t marker, IsDisabled is_disabled) {
  for (; entries.size() >= kEntrySize; entries = entries.subspan(kEntrySize)) {
    const MutableByteSpan entry = entries.first(kEntrySize);
    if (is_disabled(static_cast<uint16_t>(LoadUnsigned(entry)))) StoreUnsigned(entry, marker);
  }
}

bool IsDisabled(const BOOT_OPTION* option) {
  return option && !option->active() && !option->hidden();
}

void MarkDisabledLegacyDevices(MutableByteSpan value) {
  for (const LEGACY_DEV_ORDER_GROUP& group : ReadLegacyGroups(value)) {
    MarkEntries(value.first(group.size()).subspan(LEGACY_DEV_ORDER_GROUP::kHeaderSize),
                BootDisabledMarker, LEGACY_DEV_ORDER_GROUP::IsDisabled);
    value = value.subspan(group.size());
  }
}

// Without a match the caller keeps the code's own bytes.
void LanguageVariableToIndex(ByteSpan code, MutableByteSpan out) {
  const auto language = std::ranges::find(Languages, AsciiInField(code), &LANGUAGE_ENTRY::code);
  if (language == Languages.end()) return;
  std::ranges::fill(out, 0);
  StoreUnsigned(out.first(std::min(out.size(), kEntrySize)), language - Languages.begin());
}

Converted ConvertLanguageValue(uint16_t index) {
  if (index >= Languages.size()) return std::nullopt;
  return ByteWriter().Bytes(BytesOf(Languages[index].code)).U8(0).Take();
}

Converted ConvertOrderValue(VariableNumber number, size_t option_count, uint16_t marker,
                            size_t offset, uint16_t entry) {
  const size_t position = offset / kEntrySize;
  if (position >= option_count) return std::nullopt;
  std::vector<uint16_t> order(option_count, marker);
  CopyBytes(WritableBytesOf(order), WorkingVariableCache[number].bytes());
  PlaceInOrder(order, position, entry, marker);
  return ByteWriter().Bytes(BytesOf(order)).Take();
}

Converted ConvertBootOrderValue(size_t offset, uint16_t entry) {
  return ConvertOrderValue(kVarBootOrder, BootOptions.size(), BootDisabledMarker, offset, entry);
}

Converted ConvertDriverOrderValue(size_t offset, uint16_t entry) {
  return ConvertOrderValue(kVarDriverOrder, DriverOptions.size(), DriverDisabledMarker, offset,
                           entry);
}

bool IsListVariable(VariableNumber number) {
  return number == kVarLanguage || number == kVarBootOrder || number == kVarLegacyDevOrder ||
         number == kVarDriverOrder;
}

Converted ConvertListVariableValue(VariableNumber number, size_t offset, uint16_t entry) {
  switch (number) {
    case kVarLanguage:
      return ConvertLanguageValue(entry);
    case kVarBootOrder:
      return ConvertBootOrderValue(offset, entry);
    case kVarDriverOrder:
      return ConvertDriverOrderValue(offset, entry);
    default:
      return ConvertLegacyGroupValue(entry, offset);
  }
}

// The others only tell the forms about the engine's state, or select what a page shows.
bool IsSetting(VariableNumber number) {
  constexpr VariableNumber kLastStateVariable = 30;
  const auto within = [number](VariableNumber first, VariableNumber last) {
    return number >= first && number <= last;
  };
  return !(number == kVarCallbackEntries || number == kVarDriverOptionCount ||
           within(kVarDeleteBootOption, kVarLegacyDeviceCount) ||
           within(kVarExitActions, kVarHealthControllerCount) ||
           within(kVarAddDriverOption, kLastStateVariable));
}

}  // namespace

void MarkDisabledEntries(VariableNumber number, MutableByteSpan value) {
  if (number == kVarBootOrder) {
    MarkEntries(value, BootDisabledMarker,
                [](uint16_t option) { return IsDisabled(FindBootOption(option)); });
  } else if (number == kVarDriverOrder) {
    MarkEntries(value, DriverDisabledMarker,
                [](uint16_t option) { return IsDisabled(FindDriverOption(option)); });
  } else if (number == kVarLegacyDevOrder) {
    MarkDisabledLegacyDevices(value);
  }
}

EFI_STATUS GetVariableCacheValue(VariableNumber number, size_t offset, std::span<uint8_t> out,
                                 bool standard_defaults) {
  VariableCache& cache =
      standard_defaults || !WorkingVariableCache.exists() ? StdDefaultsCache : WorkingVariableCache;
  const EFI_STATUS status = VariableCacheAccess(kCacheRead, cache, number, offset, out);
  if (!EFI_ERROR(status) && number == kVarLanguage) {
    LanguageVariableToIndex(cache[number].bytes(), out);
  }
  return status;
}

EFI_STATUS SetVariableCacheValueRaw(VariableNumber number, size_t offset,
                                    std::span<const uint8_t> value) {
  if (!WorkingVariableCache.exists() || value.empty()) return EFI_INVALID_PARAMETER;
  if (IsListVariable(number)) {
    // A wider value is an order itself, or a language code, unless it is a valid language index.
    const bool is_one_entry = value.size() <= kEntrySize;
    const Converted converted =
        is_one_entry || number == kVarLanguage
            ? ConvertListVariableValue(number, offset, static_cast<uint16_t>(LoadUnsigned(value)))
            : std::nullopt;
    if (converted) {
      Buffer whole = Buffer::CopyOf(*converted);
      if (!whole) return EFI_INVALID_PARAMETER;
      WorkingVariableCache.Entry(number) = std::move(whole);
      return EFI_SUCCESS;
    }
    if (is_one_entry) return EFI_INVALID_PARAMETER;
  }
  return VariableCacheAccess(kCacheWrite, WorkingVariableCache, number, offset, value);
}

EFI_STATUS SetVariableCacheValue(VariableNumber number, size_t offset,
                                 std::span<const uint8_t> value) {
  EFI_STATUS status = SetVariableCacheValueRaw(number, offset, value);
  if (!EFI_ERROR(status) && number == kVarLanguage) {
    // Every driver's strings follow the stored language, so a choice takes effect at once.
    status = WriteEngineVariable(number, WorkingVariableCache[number].bytes());
  }
  if (IsSetting(number)) {
    RunHook(HOOK_VARIABLE_WRITTEN);
    SettingsChangedFlag = true;
  }
  return status;
}

uint64_t GetVariableCacheNumber(VariableNumber number, size_t offset, size_t width) {
  uint64_t value = 0;
  GetVariableCacheValue(number, offset,
                        AsWritableBytes(value).first(std::min(width, sizeof value)));
  return value;
}

EFI_STATUS SetVariableCacheNumber(VariableNumber number, size_t offset, size_t width,
                                  uint64_t value) {
  return SetVariableCacheValue(number, offset, AsBytes(value).first(std::min(width, sizeof value)));
}
