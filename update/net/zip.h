// The first member of a ZIP archive.
#pragma once

#include "platform/pool.h"

struct ZipMember {
  std::u16string name;  // As the archive has it: it may be any path.
  Buffer content;
};

// EFI_CRC_ERROR for damaged content, EFI_VOLUME_CORRUPTED for anything else that is wrong.
EFI_STATUS UnzipRom(ByteSpan archive, size_t max_size, ZipMember& member);
