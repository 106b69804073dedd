// The board's update images, which tools/update_image.py makes: one firmware volume, bare or behind
// a capsule header. Its first file is the seal, whose signature covers every other byte of the
// image; the others are the flash driver and what is to be written.
#pragma once

#include <optional>
#include <string_view>

#include "platform/bytes.h"

namespace board {

// What the flash is to hold. Nothing unless the board's key has signed the image for this model.
std::optional<ByteSpan> OpenSealedImage(const void* image, std::string_view model);

}  // namespace board
