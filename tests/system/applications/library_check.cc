// Makes one real call of each library, and of the run time under them, inside the firmware.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <bearssl.h>
#include <lzma.h>
#include <png.h>
#include <zlib.h>

#include <cmath>

#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/text.h"
#include "platform/variable.h"

namespace {

// The test leaves the inputs in variables.
Buffer Input(const char16_t* name) {
  return ReadVariableToBuffer(name, Guid("0E5A7C19-3B42-4D86-A1F0-92C4D6E8B357"));
}

void CheckZlib() {
  Buffer packed = Input(u"Deflated");
  uint8_t text[64] = {};
  z_stream stream = {.next_in = packed.data(),
                     .avail_in = static_cast<uInt>(packed.size()),
                     .next_out = text,
                     .avail_out = sizeof text};
  inflateInit(&stream);
  inflate(&stream, Z_FINISH);
  inflateEnd(&stream);
  DebugPrint("zlib: %a\n", AsciiInField(text));
}

void CheckLzma() {
  const Buffer packed = Input(u"Lzma");
  uint8_t text[64] = {};
  lzma_stream stream = {.next_in = packed.data(),
                        .avail_in = packed.size(),
                        .next_out = text,
                        .avail_out = sizeof text};
  if (lzma_alone_decoder(&stream, UINT64_MAX) == LZMA_OK &&
      lzma_code(&stream, LZMA_FINISH) == LZMA_STREAM_END) {
    DebugPrint("lzma: %a\n", AsciiInField(text));
  }
  lzma_end(&stream);
}

// A cut file leaves the decoder by longjmp.
void CheckPng(ByteSpan file) {
  ByteReader in(file);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_read_fn(png, &in, [](png_structp reader, png_bytep to, size_t size) {
    const ByteSpan bytes = static_cast<ByteReader*>(png_get_io_ptr(reader))->Bytes(size);
    if (CopyBytes({to, size}, bytes) != size) png_error(reader, "cut");
  });
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    DebugPrint("png: %06X\n", LoadUnsigned({png_get_rows(png, info)[0], 3}));
  } else {
    DebugPrint("png: refused\n");
  }
  png_destroy_read_struct(&png, &info, nullptr);
}

void CheckFreeType() {
  const Buffer font = Input(u"Font");
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Init_FreeType(&library);
  if (FT_New_Memory_Face(library, font.data(), static_cast<FT_Long>(font.size()), 0, &face) == 0 &&
      FT_Set_Pixel_Sizes(face, 0, 20) == 0 && FT_Load_Char(face, 'x', FT_LOAD_RENDER) == 0) {
    const FT_Bitmap& glyph = face->glyph->bitmap;
    DebugPrint("freetype: %dx%d %d\n", glyph.width, glyph.rows, glyph.buffer[0]);
  }
  FT_Done_FreeType(library);
}

void CheckBearSsl() {
  br_sha256_context context;
  uint8_t digest[br_sha256_SIZE];
  br_sha256_init(&context);
  br_sha256_update(&context, "abc", 3);
  br_sha256_out(&context, digest);
  DebugPrint("bearssl: %08x\n", ByteReader(digest).BigU32());
}

void CheckMath() {
  volatile double x = 2.5;  // Keeps the compiler from working it out.
  const auto thousandths = [](double value) { return std::lround(value * 1000); };
  DebugPrint("math: %d %d %d %d %d %d\n", thousandths(std::sin(x)), thousandths(std::cos(x)),
             thousandths(std::exp(-x)), thousandths(std::pow(x, x)), thousandths(std::floor(-x)),
             thousandths(std::round(-x)));
}

}  // namespace

EFI_STATUS DriverMain(EFI_HANDLE /*image*/) {
  CheckZlib();
  CheckLzma();
  const Buffer png = Input(u"Png");
  CheckPng(png.bytes());
  CheckPng(png.bytes().first(png.size() / 2));
  CheckFreeType();
  CheckBearSsl();
  CheckMath();
  DebugPrint("checked\n");
  return EFI_SUCCESS;
}
