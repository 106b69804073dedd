// PNG files.

#include <zlib.h>

#include "graphics/codec/image_decoder.h"
#include "tests/fuzz/fuzz.h"

namespace {

// No mutation would get past a chunk's checksum.
void CorrectChecksums(MutableByteSpan file) {
  constexpr size_t kSignatureSize = 8;
  constexpr size_t kTypeSize = 4;
  ByteReader in(file);
  in.Skip(kSignatureSize);
  while (!in.empty()) {
    const ByteSpan chunk = in.Bytes(kTypeSize + in.BigU32());
    const uint32_t crc = __builtin_bswap32(crc32_z(0, chunk.data(), chunk.size()));
    in.Skip(CopyBytes(file.subspan(in.position()), AsBytes(crc)));
  }
}

}  // namespace

void fuzz::Run(ByteSpan input) {
  Bytes file(input.begin(), input.end());
  CorrectChecksums(file);
  gfx::DecodeImage(file);
}
