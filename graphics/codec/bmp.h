// Windows bitmap files: uncompressed, bottom-up, with 1, 4, 8, 24 or 32 bits per pixel.
#pragma once

#include <optional>

#include "graphics/bitmap.h"
#include "platform/bytes.h"
#include "platform/pool.h"

namespace gfx {

struct [[gnu::packed]] BmpHeader {
  static constexpr uint16_t kSignature = 'B' | 'M' << 8;

  uint16_t signature;
  uint32_t file_size;
  uint32_t reserved;
  uint32_t pixel_offset;
  uint32_t info_size;
  uint32_t width;
  uint32_t height;
  uint16_t planes;
  uint16_t bits_per_pixel;
  uint32_t compression;
  uint32_t image_size;
  uint32_t unused[4];
};
static_assert(offsetof(BmpHeader, width) == 18 && offsetof(BmpHeader, compression) == 30);
static_assert(sizeof(BmpHeader) == 54);

// For a file without a palette, whose rows take `image_size` bytes.
BmpHeader MakeBmpHeader(const Bitmap& bitmap, uint16_t bits_per_pixel, uint32_t image_size);

// Looks at the signature alone.
bool IsBmpFile(ByteSpan file);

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
