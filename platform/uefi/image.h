// Loaded images and their load options.
#pragma once

#include "platform/uefi/services.h"

inline constexpr uint32_t LOAD_OPTION_ACTIVE = 0x1;
inline constexpr uint32_t LOAD_OPTION_FORCE_RECONNECT = 0x2;
inline constexpr uint32_t LOAD_OPTION_HIDDEN = 0x8;

struct EFI_LOADED_IMAGE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("5B1B31A1-9562-11D2-8E3F-00A0C969723B");

  uint32_t Revision;
  EFI_HANDLE ParentHandle;
  EFI_SYSTEM_TABLE* SystemTable;
  EFI_HANDLE DeviceHandle;
  const EFI_DEVICE_PATH_PROTOCOL* FilePath;
  void* Reserved;
  uint32_t LoadOptionsSize;
  const void* LoadOptions;
  void* ImageBase;
  uint64_t ImageSize;
  EFI_MEMORY_TYPE ImageCodeType;
  EFI_MEMORY_TYPE ImageDataType;
  EFI_STATUS (*Unload)(EFI_HANDLE image);
};
static_assert(sizeof(EFI_LOADED_IMAGE_PROTOCOL) == 96);
