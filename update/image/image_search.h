// Finds a section in the firmware volumes of an image that nothing has vouched for yet. The search
// stays inside the image, and its depth and what it unpacks are bounded.
#pragma once

#include <optional>

#include "platform/pool.h"

// The body of a file or a section, without the header.
struct ImagePart {
  uint8_t type;
  ByteSpan body;
  Buffer unpacked = {};  // Holds the body, unless that lies in the image itself.
};

// The first section of that type in the first file of that name, however deeply either is nested.
std::optional<ImagePart> FindImageSection(ByteSpan image, const EFI_GUID& file, uint8_t type);
