// The Legacy BIOS protocol of the Compatibility Support Module, as far as booting needs it.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"
#include "platform/uefi/device_path.h"

// BBS_TABLE::DeviceType.
inline constexpr uint16_t BBS_FLOPPY = 0x01;
inline constexpr uint16_t BBS_HARDDISK = 0x02;
inline constexpr uint16_t BBS_CDROM = 0x03;
inline constexpr uint16_t BBS_PCMCIA = 0x04;
inline constexpr uint16_t BBS_USB = 0x05;
inline constexpr uint16_t BBS_EMBED_NETWORK = 0x06;
inline constexpr uint16_t BBS_BEV_DEVICE = 0x80;

// BBS_TABLE::BootPriority, besides the ranks from 0 up.
inline constexpr uint16_t BBS_DO_NOT_BOOT_FROM = 0xFFFC;
inline constexpr uint16_t BBS_LOWEST_PRIORITY = 0xFFFD;
inline constexpr uint16_t BBS_UNPRIORITIZED_ENTRY = 0xFFFE;
inline constexpr uint16_t BBS_IGNORE_ENTRY = 0xFFFF;

#pragma pack(push, 1)

struct BBS_TABLE {
  uint16_t BootPriority;
  uint32_t Bus;
  uint32_t Device;
  uint32_t Function;
  uint8_t Class;
  uint8_t SubClass;
  uint16_t MfgStringOffset;
  uint16_t MfgStringSegment;
  uint16_t DeviceType;
  uint16_t StatusFlags;
  uint16_t BootHandlerOffset;
  uint16_t BootHandlerSegment;
  uint16_t DescStringOffset;
  uint16_t DescStringSegment;
  uint32_t InterruptHandlers[5];
  uint8_t AssignedDriveNumber;
  uint32_t DiskParameterTables[2];
  EFI_HANDLE DeviceHandle;  // The two vendor fields, IBV1 and IBV2.
};
static_assert(offsetof(BBS_TABLE, DeviceType) == 20);
static_assert(offsetof(BBS_TABLE, DescStringOffset) == 28);
static_assert(offsetof(BBS_TABLE, AssignedDriveNumber) == 52);
static_assert(sizeof(BBS_TABLE) == 69);

// One IDE channel.
struct HDD_INFO {
  uint16_t Status;
  uint32_t Bus;
  uint32_t Device;
  uint32_t Function;
  uint16_t CommandBaseAddress;
  uint16_t ControlBaseAddress;
  uint16_t BusMasterAddress;
  uint8_t HddIrq;
  uint16_t IdentifyDrive[2][256];
};
static_assert(offsetof(HDD_INFO, IdentifyDrive) == 21);
static_assert(sizeof(HDD_INFO) == 1045);

#pragma pack(pop)

struct EFI_LEGACY_BIOS_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("DB9A1E3D-45CB-4ABB-853B-E5387FDB2E2D");

  void* Int86;
  void* FarCall86;
  void* CheckPciRom;
  void* InstallPciRom;
  EFI_STATUS(*LegacyBoot)
  (EFI_LEGACY_BIOS_PROTOCOL* self, const EFI_DEVICE_PATH_PROTOCOL* option,
   uint32_t load_options_size, void* load_options);
  void* UpdateKeyboardLedStatus;
  EFI_STATUS(*GetBbsInfo)
  (EFI_LEGACY_BIOS_PROTOCOL* self, uint16_t* hdd_count, HDD_INFO** hdd_info, uint16_t* bbs_count,
   BBS_TABLE** bbs_table);
};
