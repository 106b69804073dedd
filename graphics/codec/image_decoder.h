// Decodes BMP, PNG and JPEG files. Their bytes may come from anywhere: a bad file gives no bitmap.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "graphics/bitmap.h"
#include "graphics/stream.h"

namespace gfx {

enum class ImageFormat { kBmp, kPng, kJpeg };

class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;

  virtual ImageFormat format() const = 0;
  // Reads the whole stream. The bitmap is empty on any failure.
  Bitmap Decode(Stream& stream) const;

 private:
  virtual Bitmap DecodeFile(std::span<const uint8_t> file) const = 0;
};

// The decoder that the stream's first bytes ask for, else the BMP decoder. Rewinds the stream.
std::unique_ptr<ImageDecoder> CreateImageDecoder(Stream& stream);

// CreateImageDecoder and Decode in one.
Bitmap DecodeImage(Stream& stream);
Bitmap DecodeImage(std::span<const uint8_t> file);

}  // namespace gfx
