// Windows bitmap files: uncompressed, bottom-up, with 1, 4, 8, 24 or 32 bits per pixel.
#pragma once

#include <optional>

#include "graphics/bitmap.h"
#include "platform/bytes.h"
#include "platform/pool.h"

namespace gfx {

// Exists only for a file that holds all its pixel rows.
struct BmpFile {
  int width;
  int height;
  int bits_per_pixel;
  size_t row_size;
  ByteSpan palette;  // Up to the end of the file; how much is needed shows in the pixels.
  ByteSpan rows;
};

std::optional<BmpFile> ParseBmp(ByteSpan file);

// Into a bitmap of the file's size. False if a pixel names a colour that the file does not hold.
bool DecodeBmpPixels(const BmpFile& file, Bitmap& bitmap);

// A file of 32 bits per pixel, which are taken as they are. False without memory.
Buffer EncodeBmp(const Bitmap& bitmap);

}  // namespace gfx
