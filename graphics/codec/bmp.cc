/*
 * Reads and writes uncompressed Windows bitmaps. ParseBmp checks the header and cuts the palette
 * and the pixel rows out of the file as views, so the file's bytes must outlive the BmpFile.
 * DecodeBmpPixels then turns those rows into pixels of a bitmap that the caller has made, filling
 * it from the bottom up, as the file stores its lowest row first. EncodeBmp goes the other way,
 * behind a header from MakeBmpHeader.
 */
#include "graphics/codec/bmp.h"

#include <algorithm>

namespace gfx {
namespace {

constexpr uint16_t kDepths[] = {1, 4, 8, 24, 32};
constexpr size_t kPaletteEntrySize = 4;
constexpr size_t kRowAlignmentBits = 32;

bool IsUsableSide(uint32_t side) { return side >= 1 && side <= Bitmap::kMaxSide; }

Pixel FromBgr(const uint8_t* bytes) { return Argb(kOpaque, bytes[2], bytes[1], bytes[0]); }

// The leftmost pixel sits in the highest bits of a byte. At 4 bits per pixel, x = 3 starts at bit
// 12, so it is in row[1] with a shift of 8 - 4 - 4 = 0: the low half.
bool DecodeIndexedRow(const BmpFile& file, const uint8_t* row, Pixel* out) {
  const int depth = file.bits_per_pixel;
  for (int x = 0; x < file.width; ++x) {
    const int bit = x * depth;
    const size_t index = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1U << depth) - 1);
    // The division drops an incomplete last entry, so the four bytes of an accepted index are all
    // there.
    if (index >= file.palette.size() / kPaletteEntrySize) return false;
    out[x] = FromBgr(&file.palette[index * kPaletteEntrySize]);
  }
  return true;
}

}  // namespace

BmpHeader MakeBmpHeader(const Bitmap& bitmap, uint16_t bits_per_pixel, uint32_t image_size) {
  return {.signature = BmpHeader::kSignature,
          .file_size = uint32_t{sizeof(BmpHeader)} + image_size,
          .reserved = 0,
          .pixel_offset = sizeof(BmpHeader),
          .info_size = sizeof(BmpHeader) - offsetof(BmpHeader, info_size),
          .width = static_cast<uint32_t>(bitmap.width()),
          .height = static_cast<uint32_t>(bitmap.height()),
          .planes = 1,
          .bits_per_pixel = bits_per_pixel,
          .compression = 0,
          .image_size = image_size,
          .unused = {}};
}

bool IsBmpFile(ByteSpan file) { return ByteReader(file).U16() == BmpHeader::kSignature; }

std::optional<BmpFile> ParseBmp(ByteSpan file) {
  ByteReader in(file);
  const auto header = in.Read<BmpHeader>();
  const uint16_t depth = header.bits_per_pixel;
  if (!in.ok() || header.signature != BmpHeader::kSignature || header.compression != 0 ||
      !IsUsableSide(header.width) || !IsUsableSide(header.height) ||
      std::ranges::count(kDepths, depth) == 0) {
    return std::nullopt;
  }
  // Later versions of the header are longer, and push the palette back.
  in.Seek(std::max(sizeof(BmpHeader), offsetof(BmpHeader, info_size) + header.info_size));
  const ByteSpan palette = in.Rest();

  const size_t row_bits = size_t{header.width} * depth;
  // Rows are padded to whole 32-bit units: 3 pixels of 24 bits make 72 bits, which round up to 3
  // units or 12 bytes.
  const size_t row_size = (row_bits + kRowAlignmentBits - 1) / kRowAlignmentBits * 4;
  ByteReader pixels(file);
  pixels.Skip(header.pixel_offset);
  const ByteSpan rows = pixels.Bytes(row_size * header.height);
  if (!pixels.ok()) return std::nullopt;
  return BmpFile{static_cast<int>(header.width),
                 static_cast<int>(header.height),
                 depth,
                 row_size,
                 palette,
                 rows};
}

bool DecodeBmpPixels(const BmpFile& file, Bitmap& bitmap) {
  // 0 or 1 for the depths that need a palette, 3 or 4 for direct colours. FromBgr ignores the
  // fourth byte.
  const int pixel_size = file.bits_per_pixel / 8;
  const uint8_t* row = file.rows.data();
  for (int y = file.height - 1; y >= 0; --y, row += file.row_size) {
    Pixel* const out = bitmap.row(y);
    if (pixel_size > 1) {
      for (int x = 0; x < file.width; ++x) out[x] = FromBgr(row + ptrdiff_t{x} * pixel_size);
    } else if (!DecodeIndexedRow(file, row, out)) {
      return false;
    }
  }
  bitmap.set_opaque(true);
  return true;
}

Buffer EncodeBmp(const Bitmap& bitmap) {
  const size_t image_size = bitmap.pixels().size_bytes();
  Buffer file = Buffer::Allocate(sizeof(BmpHeader) + image_size);
  if (!file) return file;
  const BmpHeader header =
      MakeBmpHeader(bitmap, 8 * sizeof(Pixel), static_cast<uint32_t>(image_size));
  size_t offset = CopyBytes(file.bytes(), AsBytes(header));
  // Rows of 32-bit pixels end on a 4-byte boundary by themselves, so no padding is written between
  // them.
  for (int y = bitmap.height(); y-- > 0;) {
    const std::span<const Pixel> row(bitmap.row(y), bitmap.width());
    offset += CopyBytes(file.bytes().subspan(offset), BytesOf(row));
  }
  return file;
}

}  // namespace gfx
