/*
 * Chooses a decoder by a stream's first three bytes, then has it decode the whole file from
 * memory. CreateImageDecoder only peeks and rewinds; ImageDecoder::Decode rewinds again, loads the
 * file and passes it to the format's DecodeFile.
 */
#include "graphics/codec/image_decoder.h"

#include "graphics/codec/jpeg.h"
#include "graphics/codec/logo.h"
#include "graphics/codec/png.h"

namespace gfx {
namespace {

constexpr size_t kMaxFileSize = size_t{64} << 20;

class BmpImageDecoder final : public ImageDecoder {
  ImageFormat format() const override { return ImageFormat::kBmp; }
  // The status is dropped, as the image is already empty on failure.
  Bitmap DecodeFile(ByteSpan file) const override { return ConvertBmpToBlt(file).image; }
};

class PngImageDecoder final : public ImageDecoder {
  ImageFormat format() const override { return ImageFormat::kPng; }
  Bitmap DecodeFile(ByteSpan file) const override { return DecodePng(file); }
};

class JpegImageDecoder final : public ImageDecoder {
  ImageFormat format() const override { return ImageFormat::kJpeg; }
  Bitmap DecodeFile(ByteSpan file) const override {
    const std::optional<JpegFile> jpeg = JpegParseMarkers(file);
    if (!jpeg) return {};
    Bitmap bitmap = Bitmap::Create(jpeg->width, jpeg->height);
    // A scan that fails midway has filled part of the bitmap, which is dropped here.
    if (!bitmap || !JpegDecodeScan(*jpeg, bitmap)) return {};
    return bitmap;
  }
};

template <typename Decoder>
std::unique_ptr<ImageDecoder> Make() {
  return std::make_unique<Decoder>();
}

using Signature = std::array<uint8_t, 3>;

struct RegisteredDecoder {
  Signature signature;
  std::unique_ptr<ImageDecoder> (*make)();
};

constexpr RegisteredDecoder kRegistry[] = {
    {{0x89, 'P', 'N'}, Make<PngImageDecoder>},
    {{0xFF, 0xD8, 0xFF}, Make<JpegImageDecoder>},
};

}  // namespace

Bitmap ImageDecoder::Decode(Stream& stream) const {
  // Tested before the allocation, so a huge stream costs no memory.
  if (stream.size() > kMaxFileSize) return {};
  HeapArray<uint8_t> file(stream.size());
  if (!file || !stream.Rewind() || stream.Read(file.span()) != file.size()) return {};
  return DecodeFile(file.span());
}

std::unique_ptr<ImageDecoder> CreateImageDecoder(Stream& stream) {
  Signature signature = {};
  const bool was_read = stream.Read(signature) == signature.size();
  stream.Rewind();
  for (const RegisteredDecoder& decoder : kRegistry) {
    // A stream shorter than three bytes matches nothing and falls through to BMP. So does an
    // unknown format, which ParseBmp then refuses by its signature.
    if (was_read && signature == decoder.signature) return decoder.make();
  }
  return Make<BmpImageDecoder>();
}

Bitmap DecodeImage(Stream& stream) { return CreateImageDecoder(stream)->Decode(stream); }

Bitmap DecodeImage(std::span<const uint8_t> file) {
  MemoryStream stream(file);
  return DecodeImage(stream);
}

}  // namespace gfx
