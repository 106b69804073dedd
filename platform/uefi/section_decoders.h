// The firmware's decoders for the sections of a firmware volume.
#pragma once

#include "platform/uefi/base.h"

struct EFI_DECOMPRESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("D8117CFE-94A6-11D4-9A3A-0090273FC14D");
  using This = EFI_DECOMPRESS_PROTOCOL;

  EFI_STATUS(*GetInfo)
  (This*, const void* source, uint32_t source_size, uint32_t* size, uint32_t* scratch_size);
  EFI_STATUS(*Decompress)
  (This*, const void* source, uint32_t source_size, void* destination, uint32_t size, void* scratch,
   uint32_t scratch_size);
};

inline constexpr uint32_t EFI_AUTH_STATUS_TEST_FAILED = 0x08;

// Installed under the GUID of the sections that it decodes. The output is pool memory.
struct EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
  EFI_STATUS(*ExtractSection)
  (const EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL*, const void* section, void** output, size_t* size,
   uint32_t* authentication);
};
