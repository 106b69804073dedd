// Turns the stored orders into the BootPriority values by which the legacy BIOS boots.

#include <algorithm>

#include "core/boot/legacy_bios.h"
#include "core/boot/legacy_order.h"
#include "core/boot/order.h"
#include "platform/ranges.h"
#include "platform/variable.h"

namespace {

// Hands out the ranks from 0 up. Entries that the legacy BIOS has set aside are never changed.
class Ranking {
 public:
  explicit Ranking(const BbsInfo& bbs) : bbs_(bbs) {
    for (size_t index = 0; index < bbs.table.size(); ++index) Set(index, BBS_UNPRIORITIZED_ENTRY);
  }

  void RankNext(uint16_t index) {
    BBS_TABLE* device = bbs_.Find(index);
    if (device && device->BootPriority == BBS_UNPRIORITIZED_ENTRY) device->BootPriority = next_++;
  }

  void Exclude(uint16_t index) { Set(index, BBS_DO_NOT_BOOT_FROM); }

 private:
  void Set(size_t index, uint16_t priority) {
    BBS_TABLE* device = bbs_.Find(index);
    if (!device) return;
    const uint16_t old = device->BootPriority;
    if (old != BBS_DO_NOT_BOOT_FROM && old != BBS_LOWEST_PRIORITY && old != BBS_IGNORE_ENTRY) {
      device->BootPriority = priority;
    }
  }

  const BbsInfo& bbs_;
  uint16_t next_ = 0;
};

void SetGroupBbsPriorities(Ranking& ranking, const BOOT_OPTION& option,
                           const LEGACY_DEV_ORDER_GROUP& group) {
  for (const LEGACY_DEVICE& device : option.devices) {
    if (!Contains(group.devices, device.bbs_index)) ranking.Exclude(device.bbs_index);
  }
  for (const uint16_t device : group.devices) {
    if (!LEGACY_DEV_ORDER_GROUP::IsDisabled(device)) ranking.RankNext(device);
  }
}

void ApplyLegacyDevOrder(Ranking& ranking, std::span<const uint16_t> boot_order) {
  const Buffer stored = ReadVariableToBuffer(kLegacyDevOrderName, kLegacyDevOrderGuid);
  for (const uint16_t number : boot_order) {
    const BOOT_OPTION* option = FindBootOption(number);
    if (!option || option->devices.empty()) continue;
    const auto group = LEGACY_DEV_ORDER_GROUP::Read(stored.bytes(), option->group_offset);
    if (!group) return;
    SetGroupBbsPriorities(ranking, *option, *group);
  }
}

}  // namespace

EFI_STATUS ApplyBootOrderForLaunch(const BOOT_OPTION& option,
                                   std::span<const uint16_t> remaining_order) {
  BbsInfo bbs;
  if (const EFI_STATUS status = GetBbsInfo(bbs); EFI_ERROR(status)) return status;
  Ranking ranking(bbs);
  ApplyLegacyDevOrder(ranking,
                      remaining_order.empty() ? std::span(&option.number, 1) : remaining_order);
  return EFI_SUCCESS;
}

EFI_STATUS PrioritizeLegacyDevice(const LEGACY_DEVICE& device) {
  BbsInfo bbs;
  if (const EFI_STATUS status = GetBbsInfo(bbs); EFI_ERROR(status)) return status;
  Ranking ranking(bbs);
  ranking.RankNext(device.bbs_index);
  ApplyLegacyDevOrder(ranking, ReadStoredBootOrder());
  return EFI_SUCCESS;
}
