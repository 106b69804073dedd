// Editing, resetting and saving the legacy device order in setup.

#include <algorithm>

#include "core/boot/first_failure.h"
#include "core/boot/legacy_bios.h"
#include "core/boot/legacy_order.h"
#include "core/boot/order.h"
#include "core/boot/order_edit.h"
#include "core/form_database.h"
#include "core/variables/cache.h"
#include "platform/firmware.h"
#include "platform/ranges.h"
#include "platform/variable.h"

namespace {

using Group = LEGACY_DEV_ORDER_GROUP;

std::optional<uint16_t> current_group_number;

// A place in the current group's cached record.
struct Place {
  Group group;
  size_t position = 0;
};

std::optional<Place> FindPlace(size_t offset) {
  const BOOT_OPTION* option = CurrentLegacyGroup();
  if (!option) return std::nullopt;
  std::optional<Group> group = CachedLegacyGroup(*option);
  const size_t first = option->group_offset + Group::kHeaderSize;
  if (!group || offset < first) return std::nullopt;
  const size_t position = (offset - first) / sizeof(uint16_t);
  if (position >= group->devices.size()) return std::nullopt;
  return Place{std::move(*group), position};
}

// The legacy group options in the order of the stored BootOrder, which their records follow.
std::vector<BOOT_OPTION*> GroupOptionsInBootOrder() {
  std::vector<BOOT_OPTION*> options;
  for (const uint16_t number : ReadStoredBootOrder()) {
    BOOT_OPTION* option = FindBootOption(number);
    if (option && !option->devices.empty()) options.push_back(option);
  }
  return options;
}

std::vector<uint8_t> Serialize(std::span<const Group> groups) {
  std::vector<uint8_t> value;
  for (const Group& group : groups) group.AppendTo(value);
  return value;
}

// Makes the groups the cached order and tells each option where its own now lies.
EFI_STATUS CacheGroups(std::span<BOOT_OPTION* const> options, std::vector<Group> groups) {
  for (Group& group : groups) {
    std::ranges::replace_if(group.devices, Group::IsDisabled, BootDisabledMarker);
  }
  Buffer value = Buffer::CopyOf(Serialize(groups));
  if (!value) return EFI_OUT_OF_RESOURCES;
  WorkingVariableCache.Entry(kVarLegacyDevOrder) = std::move(value);

  size_t offset = 0;
  for (size_t i = 0; i < options.size(); ++i) {
    options[i]->group_offset = static_cast<uint16_t>(offset);
    offset += groups[i].size();
  }
  return EFI_SUCCESS;
}

bool IsGroupOf(const Group& group, const BOOT_OPTION& option) {
  const uint16_t first = option.devices.front().bbs_index;
  return group.type == option.LegacyDeviceType() &&
         std::ranges::count(group.devices, first, Group::BbsIndex) > 0;
}

// Turns the markers of a cached group into the stored form, which says what was disabled.
void NameDisabledDevices(Group& group, const BOOT_OPTION& option) {
  for (const LEGACY_DEVICE& device : option.devices) {
    if (Contains(group.devices, device.bbs_index)) continue;
    const auto marker = std::ranges::find(group.devices, BootDisabledMarker);
    if (marker != group.devices.end()) *marker = device.bbs_index | Group::kDisabledMark;
  }
}

EFI_STATUS SaveDisabledDevices(std::span<const Group> groups) {
  BbsInfo bbs;
  GetBbsInfo(bbs);
  ByteWriter paths;
  for (const Group& group : groups) {
    for (const uint16_t device : group.devices) {
      const BBS_TABLE* entry = bbs.Find(Group::BbsIndex(device));
      if (!Group::IsDisabled(device) || !entry) continue;
      if (const auto path = DevicePath::OfHandle(entry->DeviceHandle)) paths.Bytes(path->bytes());
    }
  }
  const EFI_STATUS status =
      WriteVariable(kDisabledDevsName, kBootManagerGuid, kStoredBootOnly, paths.bytes());
  return status == EFI_NOT_FOUND ? EFI_SUCCESS : status;  // There was nothing to delete.
}

EFI_STATUS SaveGroups(std::span<const Group> groups) {
  uint32_t attributes = 0;
  const Buffer stored = ReadVariableToBuffer(kLegacyDevOrderName, kLegacyDevOrderGuid, &attributes);
  const std::vector<uint8_t> value = Serialize(groups);
  if (SameBytes(stored.bytes(), value)) return EFI_SUCCESS;
  if (stored) SignalNamedEvent(BOOT_ORDER_CHANGED_EVENT);
  return WriteVariable(kLegacyDevOrderName, kLegacyDevOrderGuid,
                       stored ? attributes : kStoredRuntime, value);
}

}  // namespace

const BOOT_OPTION* CurrentLegacyGroup() {
  return current_group_number ? FindBootOption(*current_group_number) : nullptr;
}

const BOOT_OPTION* FindLegacyGroup(uint16_t n) {
  for (const BOOT_OPTION& option : BootOptions) {
    // One that found no group is not counted in "LegacyDev" either.
    if (!option.devices.empty() && n-- == 0) return &option;
  }
  return nullptr;
}

void SelectLegacyGroup(uint16_t n) {
  if (const BOOT_OPTION* option = FindLegacyGroup(n)) current_group_number = option->number;
}

void CacheLegacyDeviceCount() {
  const BOOT_OPTION* option = CurrentLegacyGroup();
  SetVariableCacheNumber(kVarLegacyDeviceCount, 0, sizeof(uint16_t),
                         option ? option->devices.size() : 0);
}

uint16_t GetAdjacentLegacyDevice(const FORM_CONTROL& control, bool up) {
  const size_t offset = IfrStorageOffset(control);
  const auto own =
      static_cast<uint16_t>(GetVariableCacheNumber(kVarLegacyDevOrder, offset, sizeof(uint16_t)));
  const std::optional<Place> place = FindPlace(offset);
  if (!place || own == BootDisabledMarker) return own;

  const std::vector<uint16_t>& devices = place->group.devices;
  if (up) return place->position > 0 ? devices[place->position - 1] : own;
  const size_t below = place->position + 1;
  return below < devices.size() && devices[below] != BootDisabledMarker ? devices[below] : own;
}

std::optional<std::vector<uint8_t>> ConvertLegacyGroupValue(uint16_t device, size_t offset) {
  std::optional<Place> place = FindPlace(offset);
  if (!place) return std::nullopt;
  PlaceInOrder(place->group.devices, place->position, device, BootDisabledMarker);

  const Buffer cached = GetEngineVariable(kVarLegacyDevOrder);
  std::vector<uint8_t> value(cached.begin(), cached.end());
  const size_t first = CurrentLegacyGroup()->group_offset + Group::kHeaderSize;
  if (value.size() < first) return std::nullopt;
  CopyBytes(std::span(value).subspan(first), BytesOf(place->group.devices));
  return value;
}

EFI_STATUS ReorderLegacyDevOrder(std::span<const uint8_t> value) {
  if (const EFI_STATUS status = LocateLegacyBios(); EFI_ERROR(status)) return status;
  const std::vector<BOOT_OPTION*> options = GroupOptionsInBootOrder();
  if (options.empty()) return EFI_SUCCESS;

  std::vector<Group> available = ReadLegacyGroups(value);
  std::vector<Group> groups;
  for (const BOOT_OPTION* option : options) {
    const auto match = std::ranges::find_if(
        available, [&](const Group& group) { return IsGroupOf(group, *option); });
    if (match == available.end()) return EFI_NOT_FOUND;
    groups.push_back(std::move(*match));
    available.erase(match);
  }

  const Buffer stored = ReadVariableToBuffer(kLegacyDevOrderName, kLegacyDevOrderGuid);
  if (!SameBytes(stored.bytes(), Serialize(groups))) SignalNamedEvent(BOOT_ORDER_CHANGED_EVENT);
  return CacheGroups(options, std::move(groups));
}

EFI_STATUS SaveBootOrderVariables() {
  const std::vector<BOOT_OPTION*> options = GroupOptionsInBootOrder();
  if (options.empty()) return EFI_SUCCESS;

  std::vector<Group> groups;
  for (const BOOT_OPTION* option : options) {
    std::optional<Group> group = CachedLegacyGroup(*option);
    if (!group) return EFI_VOLUME_CORRUPTED;
    NameDisabledDevices(*group, *option);
    groups.push_back(std::move(*group));
  }

  // The options' offsets serve the stored value too, so they move only when that has.
  if (const EFI_STATUS status = SaveGroups(groups); EFI_ERROR(status)) return status;
  FirstFailure failure;
  failure.Note(SaveDisabledDevices(groups));
  failure.Note(CacheGroups(options, std::move(groups)));
  return failure.status();
}
