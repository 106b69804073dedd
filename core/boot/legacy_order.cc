// The records of "LegacyDevOrder", and their pairing with the boot options at power-on.

#include "core/boot/legacy_order.h"

#include <algorithm>

#include "core/boot/legacy_bios.h"
#include "core/boot/option_family.h"
#include "core/boot/order.h"
#include "core/variables/cache.h"
#include "platform/variable.h"

namespace {

using Group = LEGACY_DEV_ORDER_GROUP;

constexpr size_t kLengthFieldSize = sizeof(uint16_t);  // The length counts itself.

// A device that is no longer on the list of disabled ones is enabled again. A network boot is
// never kept disabled.
void EnableReturnedDevices(Group& group, const BbsInfo& bbs) {
  for (uint16_t& device : group.devices) {
    if (device < Group::kDisabledMark) continue;
    const uint16_t index = Group::BbsIndex(device);
    if (group.type == BBS_EMBED_NETWORK || !IsInDisabledDevs(bbs.table[index])) device = index;
  }
}

void MoveDisabledDevicesLast(std::vector<uint16_t>& devices) {
  for (auto device = devices.begin(); device != devices.end(); ++device) {
    const auto enabled = std::find_if_not(device, devices.end(), Group::IsDisabled);
    if (enabled != devices.end()) std::iter_swap(device, enabled);
  }
}

// The stored groups that no option has taken yet.
class GroupPool {
 public:
  GroupPool(ByteSpan value, const BbsInfo& bbs) : groups_(ReadLegacyGroups(value)), bbs_(bbs) {
    size_t readable = 0;
    for (Group& group : groups_) {
      readable += group.size();
      std::erase_if(group.devices,
                    [&](uint16_t device) { return !bbs.Find(Group::BbsIndex(device)); });
    }
    damaged_ = readable != value.size();
  }

  // Whether part of the value could not be read.
  bool damaged() const { return damaged_; }

  std::optional<Group> Take(const BOOT_OPTION& option) {
    const auto match = std::ranges::find_if(groups_, [&](const Group& group) {
      if (group.devices.empty() || group.type != option.LegacyDeviceType()) return false;
      const BBS_TABLE& first = bbs_.table[Group::BbsIndex(group.devices.front())];
      return LegacyGroupMatchesOption(option, group, first.DeviceHandle);
    });
    if (match == groups_.end()) return std::nullopt;
    Group group = std::move(*match);
    groups_.erase(match);
    return group;
  }

 private:
  std::vector<Group> groups_;
  const BbsInfo& bbs_;
  bool damaged_ = false;
};

struct Pairing {
  std::vector<uint16_t> boot_order;
  std::vector<std::pair<BOOT_OPTION*, Group>> groups;
};

// Nothing when an option's group may lie in a damaged part of the value.
std::optional<Pairing> PairGroups(std::span<const uint16_t> boot_order, GroupPool pool) {
  Pairing pairing;
  for (const uint16_t number : boot_order) {
    BOOT_OPTION* option = FindBootOption(number);
    if (!option) continue;
    if (option->IsLegacyGroup()) {
      std::optional<Group> group = pool.Take(*option);
      if (!group && pool.damaged()) return std::nullopt;
      if (!group) continue;
      pairing.groups.emplace_back(option, std::move(*group));
    }
    pairing.boot_order.push_back(number);
  }
  return pairing;
}

void ListDevices(BOOT_OPTION& option, const Group& group, const BbsInfo& bbs) {
  option.devices.clear();
  for (const uint16_t device : group.devices) {
    const uint16_t index = Group::BbsIndex(device);
    option.devices.push_back({index, BuildLegacyDeviceName(bbs, index)});
  }
}

EFI_STATUS PublishGroupCount(size_t count) {
  WriteVariable(u"LegacyDev", kLegacyDevOrderGuid, kVolatileBootOnly,
                AsBytes(static_cast<uint16_t>(count)));
  return WriteVariable(u"LegacyGroup", kLegacyDevOrderGuid, kVolatileBootOnly,
                       AsBytes(uint16_t{0}));
}

}  // namespace

std::optional<Group> Group::Read(std::span<const uint8_t> value, size_t offset) {
  ByteReader in(value);
  in.Seek(offset);
  Group group;
  group.type = in.U32();
  const size_t length = in.U16();
  if (length < kLengthFieldSize || length % sizeof(uint16_t) != 0) return std::nullopt;
  const ByteSpan devices = in.Bytes(length - kLengthFieldSize);
  if (!in.ok()) return std::nullopt;
  group.devices.resize(devices.size() / sizeof(uint16_t));
  CopyBytes(WritableBytesOf(group.devices), devices);
  return group;
}

void Group::AppendTo(std::vector<uint8_t>& value) const {
  ByteWriter out;
  out.U32(type).U16(static_cast<uint16_t>(kLengthFieldSize + BytesOf(devices).size()));
  out.Bytes(BytesOf(devices));
  value.insert(value.end(), out.bytes().begin(), out.bytes().end());
}

std::vector<Group> ReadLegacyGroups(std::span<const uint8_t> value) {
  std::vector<Group> groups;
  size_t offset = 0;
  while (std::optional<Group> group = Group::Read(value, offset)) {
    offset += group->size();
    groups.push_back(std::move(*group));
  }
  return groups;
}

EFI_STATUS RebuildLegacyGroups() {
  BbsInfo bbs;
  if (const EFI_STATUS status = GetBbsInfo(bbs); EFI_ERROR(status)) return status;
  uint32_t attributes = 0;
  const Buffer stored = ReadVariableToBuffer(kLegacyDevOrderName, kLegacyDevOrderGuid, &attributes);
  const std::vector<uint16_t> boot_order = ReadStoredBootOrder();
  if (!stored || boot_order.empty()) return PublishGroupCount(0);

  std::optional<Pairing> pairing = PairGroups(boot_order, GroupPool(stored.bytes(), bbs));
  if (!pairing) return EFI_VOLUME_CORRUPTED;

  std::vector<uint8_t> value;
  for (auto& [option, group] : pairing->groups) {
    EnableReturnedDevices(group, bbs);
    MoveDisabledDevicesLast(group.devices);
    ListDevices(*option, group, bbs);
    option->group_offset = static_cast<uint16_t>(value.size());
    group.AppendTo(value);
  }
  WriteVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, attributes, value);
  WriteVariable(kBootFamily.order_name, kGlobalVariableGuid, kStoredRuntime,
                BytesOf(pairing->boot_order));
  return PublishGroupCount(pairing->groups.size());
}

bool LegacyGroupMatchesOption(const BOOT_OPTION& option, const Group& group,
                              EFI_HANDLE first_device) {
  const std::optional<DevicePath> device = DevicePath::OfHandle(first_device);
  if (!option.second_path || !device || *option.second_path == *device) return true;
  // The two numberings have nothing in common, but stored orders rely on this comparison.
  const auto first_node_type = static_cast<uint8_t>(device->get()->Kind.type);
  return first_node_type == group.type || first_node_type == option.LegacyDeviceType();
}

bool IsInDisabledDevs(const BBS_TABLE& device) {
  const std::optional<DevicePath> path = DevicePath::OfHandle(device.DeviceHandle);
  if (!path) return true;  // It cannot be listed, so its mark is all there is to go by.

  const Buffer list = ReadVariableToBuffer(kDisabledDevsName, kBootManagerGuid);
  ByteSpan rest = list.bytes();
  while (const std::optional<DevicePath> listed = DevicePath::Parse(rest)) {
    if (*listed == *path) return true;
    rest = rest.subspan(listed->bytes().size());
  }
  return false;
}

std::optional<Group> CachedLegacyGroup(const BOOT_OPTION& option) {
  // Without devices the option was never paired, and its offset is some other group's.
  if (option.devices.empty()) return std::nullopt;
  return Group::Read(GetEngineVariable(kVarLegacyDevOrder).bytes(), option.group_offset);
}

bool IsLegacyGroupEnabled(const BOOT_OPTION& option) {
  const std::optional<Group> group = CachedLegacyGroup(option);
  return group && !group->devices.empty() && !Group::IsDisabled(group->devices.front());
}

std::u16string_view GetLegacyDeviceName(const BOOT_OPTION& option) {
  const std::optional<Group> group = CachedLegacyGroup(option);
  if (!group || group->devices.empty()) return {};
  const uint16_t first = group->devices.front();
  if (Group::IsDisabled(first)) return u"Disabled in BBS Order";
  const auto device = std::ranges::find(option.devices, first, &LEGACY_DEVICE::bbs_index);
  return device == option.devices.end() ? option.name : device->name;
}
