// File systems and files.
#pragma once

#include "platform/uefi/base.h"
#include "platform/uefi/device_path.h"

inline constexpr uint64_t EFI_FILE_MODE_READ = 0x1;
inline constexpr uint64_t EFI_FILE_MODE_WRITE = 0x2;
inline constexpr uint64_t EFI_FILE_MODE_CREATE = 1ull << 63;

inline constexpr uint64_t EFI_FILE_READ_ONLY = 0x01;
inline constexpr uint64_t EFI_FILE_HIDDEN = 0x02;
inline constexpr uint64_t EFI_FILE_SYSTEM = 0x04;
inline constexpr uint64_t EFI_FILE_DIRECTORY = 0x10;
inline constexpr uint64_t EFI_FILE_ARCHIVE = 0x20;

// The terminated file name follows.
struct EFI_FILE_INFO {
  static constexpr EFI_GUID kGuid = Guid("09576E92-6D3F-11D2-8E39-00A0C969723B");

  uint64_t Size;
  uint64_t FileSize;
  uint64_t PhysicalSize;
  EFI_TIME CreateTime;
  EFI_TIME LastAccessTime;
  EFI_TIME ModificationTime;
  uint64_t Attribute;
};
static_assert(sizeof(EFI_FILE_INFO) == 80);

// The terminated volume label follows.
#pragma pack(push, 4)
struct EFI_FILE_SYSTEM_INFO {
  static constexpr EFI_GUID kGuid = Guid("09576E93-6D3F-11D2-8E39-00A0C969723B");

  uint64_t Size;
  bool ReadOnly;
  uint8_t Padding[7];
  uint64_t VolumeSize;
  uint64_t FreeSpace;
  uint32_t BlockSize;
};
#pragma pack(pop)
static_assert(sizeof(EFI_FILE_SYSTEM_INFO) == 36);

struct EFI_FILE_PROTOCOL {
  using This = EFI_FILE_PROTOCOL;

  uint64_t Revision;
  EFI_STATUS(*Open)
  (This*, EFI_FILE_PROTOCOL** file, const char16_t* name, uint64_t mode, uint64_t attributes);
  EFI_STATUS (*Close)(This*);
  EFI_STATUS (*Delete)(This*);
  EFI_STATUS (*Read)(This*, size_t* size, void* buffer);
  EFI_STATUS (*Write)(This*, size_t* size, const void* buffer);
  EFI_STATUS (*GetPosition)(This*, uint64_t* position);
  EFI_STATUS (*SetPosition)(This*, uint64_t position);
  EFI_STATUS (*GetInfo)(This*, const EFI_GUID* type, size_t* size, void* buffer);
  EFI_STATUS (*SetInfo)(This*, const EFI_GUID* type, size_t size, const void* buffer);
  EFI_STATUS (*Flush)(This*);
};

struct EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("964E5B22-6459-11D2-8E39-00A0C969723B");

  uint64_t Revision;
  EFI_STATUS (*OpenVolume)(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL*, EFI_FILE_PROTOCOL** root);
};

struct EFI_LOAD_FILE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("56EC3091-954C-11D2-8E3F-00A0C969723B");

  EFI_STATUS(*LoadFile)
  (EFI_LOAD_FILE_PROTOCOL*, const EFI_DEVICE_PATH_PROTOCOL* path, bool boot_policy, size_t* size,
   void* buffer);
};
