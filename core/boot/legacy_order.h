// "LegacyDevOrder": the order of the devices within each legacy group option, and the priorities
// that it gives the legacy BIOS before a boot.
//
// A disabled device has a high byte of 0xFF in the stored variable; the cached copy has
// BootDisabledMarker in its place.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/boot/options.h"
#include "platform/uefi/legacy_bios.h"

struct FORM_CONTROL;

inline constexpr char16_t kLegacyDevOrderName[] = u"LegacyDevOrder";
inline constexpr EFI_GUID kLegacyDevOrderGuid = Guid("A56074DB-65FE-45F7-BD21-2D2BDD8E9652");

// The device paths, one after another, of the devices that stay disabled from boot to boot.
inline constexpr char16_t kDisabledDevsName[] = u"DisabledDevs";

// One record of the variable: a u32 type, a u16 length, then the devices in boot order.
struct LEGACY_DEV_ORDER_GROUP {
  static constexpr size_t kHeaderSize = 6;
  static constexpr uint16_t kDisabledMark = 0xFF00;

  // The group at `offset`; nothing unless it lies wholly inside the value.
  static std::optional<LEGACY_DEV_ORDER_GROUP> Read(std::span<const uint8_t> value, size_t offset);

  static constexpr uint16_t BbsIndex(uint16_t device) { return device & 0xFF; }
  static constexpr bool IsDisabled(uint16_t device) { return device != BbsIndex(device); }

  size_t size() const { return kHeaderSize + devices.size() * sizeof(uint16_t); }
  void AppendTo(std::vector<uint8_t>& value) const;

  uint32_t type = 0;
  std::vector<uint16_t> devices;
};

// The groups of a value, up to the first malformed one.
std::vector<LEGACY_DEV_ORDER_GROUP> ReadLegacyGroups(std::span<const uint8_t> value);

// Pairs each legacy group option in BootOrder with its group, lists its devices, and rewrites
// both variables without what found no partner.
EFI_STATUS RebuildLegacyGroups();

bool LegacyGroupMatchesOption(const BOOT_OPTION& option, const LEGACY_DEV_ORDER_GROUP& group,
                              EFI_HANDLE first_device);
bool IsInDisabledDevs(const BBS_TABLE& device);

// False when the group's first device is disabled in the cached order, or its record is unusable.
bool IsLegacyGroupEnabled(const BOOT_OPTION& option);

// The name of the group's first device in the cached order; empty when its record is unusable.
std::u16string_view GetLegacyDeviceName(const BOOT_OPTION& option);

// The group's record in the cached order.
std::optional<LEGACY_DEV_ORDER_GROUP> CachedLegacyGroup(const BOOT_OPTION& option);

// --- Priorities for a launch ---

// Ranks the devices of the groups in `remaining_order`, or of `option` alone when that is empty.
EFI_STATUS ApplyBootOrderForLaunch(const BOOT_OPTION& option,
                                   std::span<const uint16_t> remaining_order);

// Ranks one device first and all others behind it in boot order.
EFI_STATUS PrioritizeLegacyDevice(const LEGACY_DEVICE& device);

// --- Editing in setup ---

// The group whose devices setup shows, or null. It is remembered by option number, so it
// outlasts changes to the option list.
const BOOT_OPTION* CurrentLegacyGroup();

// The n-th legacy group option of the boot option list, or null.
const BOOT_OPTION* FindLegacyGroup(uint16_t n);

// Makes the n-th group the current one, if there is such a group.
void SelectLegacyGroup(uint16_t n);

// Writes the current group's device count into the cache, where the forms size their list by it.
void CacheLegacyDeviceCount();

// The device one place above or below the control's own, or its own when it cannot move there.
uint16_t GetAdjacentLegacyDevice(const FORM_CONTROL& control, bool up);

// The whole cached value after the place at byte `offset` was given `device`. Nothing when that
// is no place of the current group.
std::optional<std::vector<uint8_t>> ConvertLegacyGroupValue(uint16_t device, size_t offset);

// Makes `value` (the default order) the cached one, with its groups arranged as in BootOrder.
EFI_STATUS ReorderLegacyDevOrder(std::span<const uint8_t> value);

// Stores the cached order and the paths of the disabled devices. BootOrder must be saved first.
EFI_STATUS SaveBootOrderVariables();
