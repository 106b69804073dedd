/*
 * Decodes a PNG held in memory into a bitmap of premultiplied pixels. DecodePng makes a reader on
 * the stack; libpng pulls its bytes through OnRead and writes rows straight into the bitmap.
 * Errors inside libpng surface as false from Read, and the partly filled bitmap is dropped.
 */
#include "graphics/codec/png.h"

#include <png.h>

#include <algorithm>

namespace gfx {
namespace {

// A few kilobytes of compressed data can ask for any amount of memory.
constexpr png_uint_32 kMaxPngSide = 4096;

class PngReader {
 public:
  explicit PngReader(ByteSpan file)
      : in_(file),
        png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning)),
        info_(png_create_info_struct(png_)) {}
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;
  ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }

  // libpng reports an error by jumping back to here, so nothing below may own anything.
  bool Read(Bitmap& bitmap) {
    // A null read struct gives a null info struct too, so this covers both failures before setjmp
    // needs png_.
    if (info_ == nullptr) return false;
    if (setjmp(png_jmpbuf(png_)) != 0) return false;
    return ReadImage(bitmap);
  }

 private:
  [[noreturn]] static void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
  static void OnWarning(png_structp, png_const_charp) {}

  static void OnRead(png_structp png, png_bytep out, size_t size) {
    ByteReader& in = *static_cast<ByteReader*>(png_get_io_ptr(png));
    CopyBytes({out, size}, in.Bytes(size));
    if (!in.ok()) png_error(png, "the file ends early");
  }

  bool ReadImage(Bitmap& bitmap) {
    png_set_read_fn(png_, &in_, OnRead);
    png_read_info(png_, info_);
    const png_uint_32 width = png_get_image_width(png_, info_);
    const png_uint_32 height = png_get_image_height(png_, info_);
    if (std::max(width, height) > kMaxPngSide) return false;

    // Rows come out as 8-bit blue, green, red, alpha, the layout of Pixel, whatever the file
    // holds. These requests must precede png_read_update_info, which works out the new row size.
    png_set_expand(png_);
    png_set_strip_16(png_);
    png_set_gray_to_rgb(png_);
    png_set_bgr(png_);
    png_set_filler(png_, kOpaque, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png_);
    png_read_update_info(png_, info_);

    bitmap = Bitmap::Create(static_cast<int>(width), static_cast<int>(height));
    // png_read_row does not know the size of its target, so the row sizes have to agree.
    if (!bitmap || png_get_rowbytes(png_, info_) != bitmap.row_bytes()) return false;
    // Each pass of an interlaced file adds pixels to rows that earlier passes began.
    for (int pass = 0; pass < passes; ++pass) {
      for (int y = 0; y < bitmap.height(); ++y) {
        png_read_row(png_, reinterpret_cast<png_bytep>(bitmap.row(y)), nullptr);
      }
    }
    return true;
  }

  ByteReader in_;
  png_structp png_;
  png_infop info_;
};

}  // namespace

Bitmap DecodePng(ByteSpan file) {
  Bitmap bitmap;
  if (!PngReader(file).Read(bitmap)) return {};
  bool opaque = true;
  for (Pixel& pixel : bitmap.pixels()) {
    if (AlphaOf(pixel) == kOpaque) continue;
    pixel = Premultiply(pixel);
    opaque = false;
  }
  bitmap.set_opaque(opaque);
  return bitmap;
}

}  // namespace gfx
