// Optional, one per SATA controller: its drives and a way to send them ATA commands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

#pragma pack(push, 1)
struct DISK_DEVICE_LINK {
  DISK_DEVICE_LINK* next;
};

struct DISK_DEVICE {
  uint8_t reserved_0[187];
  uint16_t sata_capabilities;  // 0xFFFF: not a SATA drive
  uint16_t reserved_189;
  uint8_t sata_features;
  uint8_t reserved_192[99];
  uint16_t security_status;
  uint8_t reserved_293[627];
  DISK_DEVICE_LINK link;
};
static_assert(offsetof(DISK_DEVICE, sata_features) == 191 &&
              offsetof(DISK_DEVICE, security_status) == 291 && offsetof(DISK_DEVICE, link) == 920);

struct ATA_COMMAND_BLOCK {
  uint8_t reserved_0[12];
  uint8_t features;
  uint8_t reserved_13;
  uint16_t sector_count;
  uint8_t reserved_16[7];
  uint8_t command;
  uint8_t reserved_24[25];
};
static_assert(sizeof(ATA_COMMAND_BLOCK) == 49 && offsetof(ATA_COMMAND_BLOCK, command) == 23);
#pragma pack(pop)

struct DISK_DEVICE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("B2FA4764-3B6E-43D3-91DF-87D15A3E5668");

  uint8_t reserved_0[88];
  DISK_DEVICE_LINK* first_device;
  uint8_t reserved_96[80];
  EFI_STATUS (*SendCommand)(DISK_DEVICE* device, ATA_COMMAND_BLOCK command);
};
static_assert(offsetof(DISK_DEVICE_PROTOCOL, first_device) == 88 &&
              offsetof(DISK_DEVICE_PROTOCOL, SendCommand) == 176);
