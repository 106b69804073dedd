// The entries of the boot menu, and the menu in text mode.
//
// Every menu, and the launch of its choice, uses one numbering: the options in the cached boot
// order, then those it does not hold; a legacy group takes one entry for each of its devices.
#pragma once

#include <string_view>
#include <vector>

#include "core/boot/options.h"

struct BOOT_MENU_ITEM {
  std::u16string_view name() const;

  const BOOT_OPTION* option = nullptr;
  const LEGACY_DEVICE* device = nullptr;  // Set for the entries of a legacy group.
};

std::vector<BOOT_MENU_ITEM> ListBootMenuEntries();
uint16_t CountBootMenuEntries();

// Writes the count to "BootNowCount", from which the forms size their boot override list.
void PublishBootMenuEntryCount();

// Empty when there is no such entry.
std::u16string_view GetBootMenuEntryName(uint16_t entry);

enum class DisabledBy {
  kSavedState,   // The option's attribute: what the next boot would go by.
  kCachedOrder,  // The order being edited.
};
bool IsBootMenuEntryDisabled(uint16_t entry, DisabledBy source = DisabledBy::kSavedState);

// Whether a menu shows the entry: it exists and is neither disabled nor hidden.
bool IsBootMenuEntryOffered(uint16_t entry);
std::vector<uint16_t> ListOfferedBootMenuEntries();
