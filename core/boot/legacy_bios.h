// The legacy BIOS and its table of boot devices (the BBS table).
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/uefi/legacy_bios.h"

// Set by LocateLegacyBios.
extern EFI_LEGACY_BIOS_PROTOCOL* LegacyBios;

EFI_STATUS LocateLegacyBios();

struct BbsInfo {
  // The entry of a device; null for an index outside the table.
  BBS_TABLE* Find(size_t index) const { return index < table.size() ? &table[index] : nullptr; }

  std::span<BBS_TABLE> table;
  std::span<const HDD_INFO> drives;
};

// Locates the legacy BIOS and asks for its tables.
EFI_STATUS GetBbsInfo(BbsInfo& info);

// Says where a device is attached, such as "SATA 1" or "USB 3"; empty when its path does not tell.
std::u16string LegacyDeviceDescription(EFI_HANDLE device, uint16_t bbs_index,
                                       std::span<const HDD_INFO> drives);

// The name under which the menus show the device. The index must lie within the table.
std::u16string BuildLegacyDeviceName(const BbsInfo& bbs, uint16_t bbs_index);
