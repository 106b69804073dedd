// Platform initialisation: hand-off blocks, firmware volumes, DXE services and status codes.
#pragma once

#include "platform/uefi/services.h"

// Hand-off blocks

inline constexpr EFI_GUID kHobListGuid = Guid("7739F24C-93D7-11D4-9A3A-0090273FC14D");

inline constexpr uint16_t EFI_HOB_TYPE_HANDOFF = 0x0001;
inline constexpr uint16_t EFI_HOB_TYPE_RESOURCE_DESCRIPTOR = 0x0003;
inline constexpr uint16_t EFI_HOB_TYPE_GUID_EXTENSION = 0x0004;
inline constexpr uint16_t EFI_HOB_TYPE_UEFI_CAPSULE = 0x000B;
inline constexpr uint16_t EFI_HOB_TYPE_END_OF_HOB_LIST = 0xFFFF;

enum EFI_BOOT_MODE : uint32_t {
  BOOT_WITH_FULL_CONFIGURATION = 0x00,
  BOOT_ON_S4_RESUME = 0x05,
  BOOT_ON_FLASH_UPDATE = 0x12,
  BOOT_IN_RECOVERY_MODE = 0x20,
};

struct EFI_HOB_GENERIC_HEADER {
  uint16_t HobType;
  uint16_t HobLength;
  uint32_t Reserved;
};

struct EFI_HOB_HANDOFF_INFO_TABLE {
  EFI_HOB_GENERIC_HEADER Header;
  uint32_t Version;
  EFI_BOOT_MODE BootMode;
  EFI_PHYSICAL_ADDRESS EfiMemoryTop;
  EFI_PHYSICAL_ADDRESS EfiMemoryBottom;
  EFI_PHYSICAL_ADDRESS EfiFreeMemoryTop;
  EFI_PHYSICAL_ADDRESS EfiFreeMemoryBottom;
  EFI_PHYSICAL_ADDRESS EfiEndOfHobList;
};
static_assert(sizeof(EFI_HOB_HANDOFF_INFO_TABLE) == 56);

// Firmware volumes

inline constexpr uint8_t EFI_FV_FILETYPE_ALL = 0x00;
inline constexpr uint8_t EFI_FV_FILETYPE_RAW = 0x01;
inline constexpr uint8_t EFI_FV_FILETYPE_FREEFORM = 0x02;
inline constexpr uint8_t EFI_FV_FILETYPE_DRIVER = 0x07;
inline constexpr uint8_t EFI_FV_FILETYPE_APPLICATION = 0x09;
inline constexpr uint8_t EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE = 0x0B;

inline constexpr uint8_t EFI_SECTION_COMPRESSION = 0x01;
inline constexpr uint8_t EFI_SECTION_GUID_DEFINED = 0x02;
inline constexpr uint8_t EFI_SECTION_PE32 = 0x10;
inline constexpr uint8_t EFI_SECTION_USER_INTERFACE = 0x15;
inline constexpr uint8_t EFI_SECTION_FIRMWARE_VOLUME_IMAGE = 0x17;
inline constexpr uint8_t EFI_SECTION_FREEFORM_SUBTYPE_GUID = 0x18;
inline constexpr uint8_t EFI_SECTION_RAW = 0x19;

// The block map follows.
struct EFI_FIRMWARE_VOLUME_HEADER {
  static constexpr uint32_t kSignature = ::Signature("_FVH");

  uint8_t ZeroVector[16];
  EFI_GUID FileSystemGuid;
  uint64_t FvLength;
  uint32_t Signature;
  uint32_t Attributes;
  uint16_t HeaderLength;
  uint16_t Checksum;
  uint16_t ExtHeaderOffset;
  uint8_t Reserved;
  uint8_t Revision;
};
static_assert(sizeof(EFI_FIRMWARE_VOLUME_HEADER) == 56);

// With a null *buffer, ReadFile and ReadSection return pool memory that the caller frees.
struct EFI_FIRMWARE_VOLUME2_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("220E73B6-6BDB-4413-8405-B974B108619A");
  using This = EFI_FIRMWARE_VOLUME2_PROTOCOL;

  void* GetVolumeAttributes;
  void* SetVolumeAttributes;
  EFI_STATUS(*ReadFile)
  (This*, const EFI_GUID* name, void** buffer, size_t* size, uint8_t* type, uint32_t* attributes,
   uint32_t* authentication);
  EFI_STATUS(*ReadSection)
  (This*, const EFI_GUID* name, uint8_t type, size_t instance, void** buffer, size_t* size,
   uint32_t* authentication);
  void* WriteFile;
  EFI_STATUS(*GetNextFile)
  (This*, void* key, uint8_t* type, EFI_GUID* name, uint32_t* attributes, size_t* size);
  uint32_t KeySize;
  EFI_HANDLE ParentHandle;
};

struct EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("8F644FA9-E850-4DB1-9CE2-0B44698E8DA4");
  using This = EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL;

  EFI_STATUS (*GetAttributes)(This*, uint32_t* attributes);
  void* SetAttributes;
  EFI_STATUS (*GetPhysicalAddress)(This*, EFI_PHYSICAL_ADDRESS* address);
};

// DXE services

struct EFI_DXE_SERVICES {
  static constexpr EFI_GUID kGuid = Guid("05AD34BA-6F02-4214-952E-4DA0398E2BB9");

  EFI_TABLE_HEADER Hdr;
  void* MemoryAndIoSpaceServices[13];
  EFI_STATUS (*Dispatch)();
  void* Schedule;
  void* Trust;
  EFI_STATUS (*ProcessFirmwareVolume)(const void* volume, size_t size, EFI_HANDLE* handle);
};
static_assert(offsetof(EFI_DXE_SERVICES, Dispatch) == 128);

// Status codes

inline constexpr uint32_t EFI_STATUS_CODE_TYPE_MASK = 0xFF;
inline constexpr uint32_t EFI_PROGRESS_CODE = 1;
inline constexpr uint32_t EFI_ERROR_CODE = 2;
inline constexpr uint32_t EFI_DEBUG_CODE = 3;
inline constexpr uint32_t EFI_ERROR_MINOR = 0x40000000;
inline constexpr uint32_t EFI_ERROR_MAJOR = 0x80000000;

// Size bytes of data follow.
struct EFI_STATUS_CODE_DATA {
  uint16_t HeaderSize;
  uint16_t Size;
  EFI_GUID Type;
};

struct EFI_STATUS_CODE_STRING_DATA {
  static constexpr EFI_GUID kGuid = Guid("92D11080-496F-4D95-BE7E-037488382B0A");
  static constexpr uint32_t kAscii = 0;

  EFI_STATUS_CODE_DATA DataHeader;
  uint32_t StringType;
  const char* Ascii;
  uint64_t Unused;  // The rest of a union with a string's HII handle and id.
};
static_assert(offsetof(EFI_STATUS_CODE_STRING_DATA, Ascii) == 24);

struct EFI_STATUS_CODE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("D2B2B828-0826-48A7-B3DF-983C006024F0");

  EFI_STATUS(*ReportStatusCode)
  (uint32_t type, uint32_t value, uint32_t instance, const EFI_GUID* caller,
   const EFI_STATUS_CODE_DATA* data);
};
