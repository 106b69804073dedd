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

// Whether a header says where the image ends. Behind a bare row of volumes anyone can append more.
enum class ImageEnd { kDeclared, kOpen };

// The first section of that type in the first file of that name, however deeply either is nested.
// With an open end, the search stops at a volume that it cannot see all of: the file may be in that
// one, and a namesake further on must not take its place.
std::optional<ImagePart> FindImageSection(ByteSpan image, const EFI_GUID& file, uint8_t type,
                                          ImageEnd end = ImageEnd::kOpen);
