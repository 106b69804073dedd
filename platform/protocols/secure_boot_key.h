// The firmware's digest service for Secure Boot keys.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

struct SECURE_BOOT_KEY_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("5F87BA17-957D-433D-9E15-C0E7C8798899");

  static constexpr EFI_GUID kSha256 = Guid("51AA59DE-FDF2-4EA3-BC63-875FB7842EE9");
  static constexpr size_t kSha256Size = 32;

  EFI_STATUS(*Hash)
  (SECURE_BOOT_KEY_PROTOCOL* self, const EFI_GUID* algorithm, const uint8_t* data, size_t size,
   uint8_t* digest);
};
