// The board's flash service. One is resident, and every update image carries a driver with another.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

// Describes the firmware that the service came with. Its texts are ASCII.
#pragma pack(push, 1)
struct FLASH_IMAGE_INFO {
  uint8_t private_0[25];
  const char* major_version;  // The two are printed with nothing between them.
  const char* minor_version;
  uint8_t private_41[8];
  const char* date;
  uint8_t private_57[4];
  uint32_t* flags;     // Set by the caller before each call.
  uint32_t* progress;  // Counts down during an update.
  const char* model;
  const char* error_text;  // Why an update failed.
};
#pragma pack(pop)
static_assert(offsetof(FLASH_IMAGE_INFO, major_version) == 25);
static_assert(offsetof(FLASH_IMAGE_INFO, date) == 49);
static_assert(offsetof(FLASH_IMAGE_INFO, flags) == 61);
static_assert(offsetof(FLASH_IMAGE_INFO, error_text) == 85);

struct FIRMWARE_FLASH_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("87D4C966-0B3D-486B-8D53-E5D1C9D82E40");
  // What the setup always passes. Their meaning is the service's business.
  static constexpr uint32_t kFlags = 0x40101;
  static constexpr size_t kMode = 16;
  static constexpr uint32_t kAccepted = 0;
  using Progress = void (*)();

  void* reserved;
  FLASH_IMAGE_INFO* info;
  // Neither is told the image's length, so all that its first header declares must be there.
  uint32_t (*Update)(const void* image, Progress progress, size_t mode);
  uint32_t (*Check)(const void* image, Progress progress, size_t mode, FIRMWARE_FLASH_PROTOCOL*);
};
static_assert(offsetof(FIRMWARE_FLASH_PROTOCOL, Check) == 24);

// Optional: hears when a flash begins, and when it has succeeded.
struct FLASH_NOTIFY_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("F42F7782-012E-4C12-9956-49F94304F721");

  void* reserved[2];
  void (*Notify)(FLASH_NOTIFY_PROTOCOL*, const char16_t* flasher);
};
static_assert(offsetof(FLASH_NOTIFY_PROTOCOL, Notify) == 16);

// What an update image may start with.
#pragma pack(push, 2)
struct FirmwareCapsuleHeader {
  static constexpr EFI_GUID kGuid = Guid("4A3CA68B-7723-48FB-803D-578CC1FEC44D");

  EFI_GUID guid;
  uint32_t header_size;
  uint32_t flags;
  uint32_t capsule_size;
  uint16_t firmware_offset;
};
#pragma pack(pop)
static_assert(offsetof(FirmwareCapsuleHeader, firmware_offset) == 28);
