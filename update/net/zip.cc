#include "update/net/zip.h"

#include <zlib.h>

#include "platform/debug.h"

namespace {

#pragma pack(push, 1)
struct LocalFileHeader {
  static constexpr uint32_t kSignature = Signature("PK\3\4");
  static constexpr uint16_t kDeflated = 8;

  uint32_t signature;
  uint16_t version_needed;
  uint16_t flags;
  uint16_t method;
  uint16_t time;
  uint16_t date;
  uint32_t crc;
  uint32_t compressed_size;
  uint32_t size;
  uint16_t name_length;
  uint16_t extra_length;
};
#pragma pack(pop)
static_assert(sizeof(LocalFileHeader) == 30);

// True only when the stream ends just as the output is full.
bool InflateExactly(ByteSpan deflated, MutableByteSpan output) {
  z_stream stream = {
      .next_in = const_cast<uint8_t*>(deflated.data()),
      .avail_in = static_cast<uInt>(deflated.size()),
      .next_out = output.data(),
      .avail_out = static_cast<uInt>(output.size()),
  };
  constexpr int kRawDeflate = -MAX_WBITS;
  if (inflateInit2(&stream, kRawDeflate) != Z_OK) return false;
  const bool ended = inflate(&stream, Z_FINISH) == Z_STREAM_END;
  inflateEnd(&stream);
  return ended && stream.avail_out == 0;
}

}  // namespace

EFI_STATUS UnzipRom(ByteSpan archive, size_t max_size, ZipMember& member) {
  ByteReader in(archive);
  const auto header = in.Read<LocalFileHeader>();
  const ByteSpan name = in.Bytes(header.name_length);
  in.Skip(header.extra_length);
  const ByteSpan deflated = in.Bytes(header.compressed_size);
  if (!in.ok() || header.signature != LocalFileHeader::kSignature ||
      header.method != LocalFileHeader::kDeflated) {
    return EFI_VOLUME_CORRUPTED;
  }
  // A few bytes can claim to unpack to gigabytes.
  if (header.size == 0 || header.size > max_size) return EFI_VOLUME_CORRUPTED;

  Buffer content = Buffer::Allocate(header.size);
  if (!content) return EFI_OUT_OF_RESOURCES;
  if (!InflateExactly(deflated, content.bytes())) return EFI_VOLUME_CORRUPTED;

  if (const auto crc = static_cast<uint32_t>(crc32_z(0, content.data(), content.size()));
      crc != header.crc) {
    DebugPrint("Check CRC32 error: %x != %x\n", uint32_t{header.crc}, crc);
    return EFI_CRC_ERROR;
  }
  member = {{name.begin(), name.end()}, std::move(content)};
  return EFI_SUCCESS;
}
