// Block devices.
#pragma once

#include "platform/uefi/base.h"

struct EFI_BLOCK_IO_MEDIA {
  uint32_t MediaId;
  bool RemovableMedia;
  bool MediaPresent;
  bool LogicalPartition;
  bool ReadOnly;
  bool WriteCaching;
  uint32_t BlockSize;
  uint32_t IoAlign;
  EFI_LBA LastBlock;
};
static_assert(offsetof(EFI_BLOCK_IO_MEDIA, LastBlock) == 24);

struct EFI_BLOCK_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("964E5B21-6459-11D2-8E39-00A0C969723B");
  using This = EFI_BLOCK_IO_PROTOCOL;

  uint64_t Revision;
  EFI_BLOCK_IO_MEDIA* Media;
  EFI_STATUS (*Reset)(This*, bool extended_verification);
  EFI_STATUS (*ReadBlocks)(This*, uint32_t media_id, EFI_LBA block, size_t size, void* buffer);
  EFI_STATUS(*WriteBlocks)
  (This*, uint32_t media_id, EFI_LBA block, size_t size, const void* buffer);
  EFI_STATUS (*FlushBlocks)(This*);
};

struct EFI_DISK_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("CE345171-BA0B-11D2-8E4F-00A0C969723B");
  using This = EFI_DISK_IO_PROTOCOL;

  uint64_t Revision;
  EFI_STATUS (*ReadDisk)(This*, uint32_t media_id, uint64_t offset, size_t size, void* buffer);
  EFI_STATUS(*WriteDisk)
  (This*, uint32_t media_id, uint64_t offset, size_t size, const void* buffer);
};

struct EFI_DISK_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("D432A67F-14DC-484B-B3BB-3F0291849327");
  static constexpr EFI_GUID kIdeInterface = Guid("5E948FE3-26D3-42B5-AF17-610287188DEC");
  static constexpr EFI_GUID kAhciInterface = Guid("9E498932-4ABC-45AF-A34D-0247787BE7C6");
  using This = EFI_DISK_INFO_PROTOCOL;

  EFI_GUID Interface;
  EFI_STATUS (*Inquiry)(This*, void* data, uint32_t* size);
  EFI_STATUS (*Identify)(This*, void* data, uint32_t* size);
  EFI_STATUS (*SenseData)(This*, void* data, uint32_t* size, uint8_t* count);
  EFI_STATUS (*WhichIde)(This*, uint32_t* channel, uint32_t* device);
};
