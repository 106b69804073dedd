// The firmware's load options (Boot#### and Driver####) as the engine keeps them in memory.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device_path.h"
#include "platform/uefi/image.h"

// One device of a legacy group option.
struct LEGACY_DEVICE {
  uint16_t bbs_index = 0;
  std::u16string name;
};

struct BOOT_OPTION {
  bool active() const { return attributes & LOAD_OPTION_ACTIVE; }
  bool hidden() const { return attributes & LOAD_OPTION_HIDDEN; }

  // A legacy group option stands for all the legacy BIOS's devices of one type.
  bool IsLegacyGroup() const;
  // The group's BBS device type; 0 for any other option.
  uint16_t LegacyDeviceType() const;

  uint16_t number = 0;
  std::u16string variable_name;  // In the letter case that the store has.
  uint32_t attributes = 0;
  std::u16string description;  // As stored.
  std::u16string name;         // As shown: the description plus what is known of the drive.
  DevicePath path;
  // The second path of the file path list. It ties a legacy group option to one of its devices.
  std::optional<DevicePath> second_path;
  std::vector<uint8_t> optional_data;

  // Legacy group options only: where the group lies in "LegacyDevOrder", and its devices.
  uint16_t group_offset = 0;
  std::vector<LEGACY_DEVICE> devices;
};

// Both lists are in the variable store's order. Enumerating, deleting an option and discarding
// changes invalidate pointers into them.
extern std::vector<BOOT_OPTION> BootOptions;
extern std::vector<BOOT_OPTION> DriverOptions;

// Numbers that no option uses. They stand for disabled entries in the cached orders.
extern uint16_t BootDisabledMarker;
extern uint16_t DriverDisabledMarker;

// The vendor GUID of "BootManager" and "DisabledDevs".
inline constexpr EFI_GUID kBootManagerGuid = Guid("B4909CF3-7B93-4751-9BD8-5BA8220B9BB2");

// Whether the screens leave out options with LOAD_OPTION_HIDDEN.
inline constexpr bool HiddenOptionFilterFlag = true;

// Takes a Boot#### or Driver#### value apart; nothing when it is malformed.
std::optional<BOOT_OPTION> ParseLoadOption(uint16_t number, std::span<const uint8_t> bytes);

// Rebuilds both lists, the markers and the boot hot keys, then normalises the stored orders.
EFI_STATUS EnumerateBootOptions();

// Null when there is no such option.
BOOT_OPTION* FindBootOption(uint16_t number);
BOOT_OPTION* FindDriverOption(uint16_t number);

// The option's name; a legacy group goes by the name of its first device.
std::u16string_view GetBootOptionName(const BOOT_OPTION& option);
