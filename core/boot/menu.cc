#include "core/boot/menu.h"

#include <optional>

#include "core/boot/legacy_order.h"
#include "core/boot/order.h"
#include "core/state.h"
#include "core/variables/cache.h"
#include "platform/ranges.h"
#include "platform/variable.h"

namespace {

constexpr EFI_GUID kBootNowCountGuid = Guid("052E6EB0-F240-42C5-8309-45874545C6B4");

std::vector<const BOOT_OPTION*> OptionsInMenuOrder() {
  std::vector<const BOOT_OPTION*> options;
  const auto place = [&](const BOOT_OPTION* option) {
    if (option && !Contains(options, option)) options.push_back(option);
  };
  for (const uint16_t number : CachedBootOrder()) place(FindBootOption(number));
  for (const BOOT_OPTION& option : BootOptions) place(&option);
  return options;
}

std::optional<BOOT_MENU_ITEM> FindEntry(uint16_t entry) {
  const std::vector<BOOT_MENU_ITEM> entries = ListBootMenuEntries();
  if (entry >= entries.size()) return std::nullopt;
  return entries[entry];
}

bool IsBootOptionEntryDisabled(const BOOT_OPTION& option, DisabledBy source) {
  return source == DisabledBy::kSavedState ? !option.active()
                                           : !Contains(CachedBootOrder(), option.number);
}

bool IsLegacyMenuDeviceDisabled(const BOOT_OPTION& option, const LEGACY_DEVICE& device) {
  const std::optional<LEGACY_DEV_ORDER_GROUP> group = CachedLegacyGroup(option);
  return !group || !Contains(group->devices, device.bbs_index);
}

bool IsDisabled(const BOOT_MENU_ITEM& item, DisabledBy source) {
  return IsBootOptionEntryDisabled(*item.option, source) ||
         (item.device && IsLegacyMenuDeviceDisabled(*item.option, *item.device));
}

bool IsOffered(const BOOT_MENU_ITEM& item) {
  return !IsDisabled(item, DisabledBy::kSavedState) &&
         !(HiddenOptionFilterFlag && item.option->hidden());
}

}  // namespace

std::u16string_view BOOT_MENU_ITEM::name() const { return device ? device->name : option->name; }

std::vector<BOOT_MENU_ITEM> ListBootMenuEntries() {
  std::vector<BOOT_MENU_ITEM> entries;
  for (const BOOT_OPTION* option : OptionsInMenuOrder()) {
    if (!option->IsLegacyGroup()) entries.push_back({option});
    for (const LEGACY_DEVICE& device : option->devices) entries.push_back({option, &device});
  }
  return entries;
}

uint16_t CountBootMenuEntries() { return static_cast<uint16_t>(ListBootMenuEntries().size()); }

void PublishBootMenuEntryCount() {
  const uint16_t count = CountBootMenuEntries();
  WriteVariable(u"BootNowCount", kBootNowCountGuid, kVolatileBootOnly, AsBytes(count));
}

std::u16string_view GetBootMenuEntryName(uint16_t entry) {
  const std::optional<BOOT_MENU_ITEM> item = FindEntry(entry);
  return item ? item->name() : std::u16string_view();
}

bool IsBootMenuEntryDisabled(uint16_t entry, DisabledBy source) {
  const std::optional<BOOT_MENU_ITEM> item = FindEntry(entry);
  return item && IsDisabled(*item, source);
}

bool IsBootMenuEntryOffered(uint16_t entry) {
  const std::optional<BOOT_MENU_ITEM> item = FindEntry(entry);
  return item && IsOffered(*item);
}

std::vector<uint16_t> ListOfferedBootMenuEntries() {
  std::vector<uint16_t> entries;
  for (uint16_t entry = 0; const BOOT_MENU_ITEM& item : ListBootMenuEntries()) {
    if (IsOffered(item)) entries.push_back(entry);
    ++entry;
  }
  return entries;
}
