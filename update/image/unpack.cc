#include "update/image/unpack.h"

#include <lzma.h>

#include <algorithm>

#include "generated/settings.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/text.h"
#include "platform/uefi/section_decoders.h"

namespace {

#pragma pack(push, 1)
struct LzmaHeader {
  uint8_t properties;
  uint32_t dictionary_size;
  uint64_t size;
};
#pragma pack(pop)

lzma_ret Feed(lzma_stream& stream, ByteSpan bytes) {
  stream.next_in = bytes.data();
  stream.avail_in = bytes.size();
  return lzma_code(&stream, LZMA_RUN);
}

bool IsSectionDecoder(const EFI_GUID& guid) {
  const std::string text = Format("%g", guid);
  return !std::ranges::search(std::string_view(settings::kSectionDecoders), text, {},
                              UpcaseAscii<char>, UpcaseAscii<char>)
              .empty();
}

}  // namespace

Buffer UnpackStandard(ByteSpan packed, size_t limit) {
  constexpr size_t kMaxScratchSize = 1 << 20;
  auto* decoder = LocateProtocol<EFI_DECOMPRESS_PROTOCOL>();
  const auto packed_size = static_cast<uint32_t>(packed.size());
  uint32_t size = 0;
  uint32_t scratch_size = 0;
  if (decoder == nullptr ||
      EFI_ERROR(decoder->GetInfo(decoder, packed.data(), packed_size, &size, &scratch_size)) ||
      size > limit || scratch_size > kMaxScratchSize) {
    return {};
  }
  Buffer content = Buffer::Allocate(size);
  Buffer scratch = Buffer::Allocate(scratch_size);
  if (!content || !scratch ||
      EFI_ERROR(decoder->Decompress(decoder, packed.data(), packed_size, content.data(), size,
                                    scratch.data(), scratch_size))) {
    return {};
  }
  return content;
}

Buffer UnpackLzma(ByteSpan packed, size_t limit) {
  ByteReader in(packed);
  auto header = in.Read<LzmaHeader>();
  header.size = static_cast<uint32_t>(header.size);
  if (in.empty() || header.size > limit) return {};
  // The decoder would allocate any dictionary that is asked for, but never needs more than this.
  if (header.dictionary_size > header.size) header.dictionary_size = header.size;

  Buffer content = Buffer::Allocate(header.size);
  lzma_stream stream = LZMA_STREAM_INIT;
  if (!content || lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK) return {};
  stream.next_out = content.data();
  stream.avail_out = content.size();
  if (Feed(stream, AsBytes(header)) == LZMA_OK) Feed(stream, in.Rest());
  // By the count, since some encoders add an end mark that this kind of stream may not have.
  const bool complete = stream.avail_out == 0;
  lzma_end(&stream);
  return complete ? std::move(content) : Buffer();
}

Buffer UnpackGuided(ByteSpan section, ByteSpan body, size_t limit) {
  ByteReader in(body);
  const auto guid = in.Read<EFI_GUID>();
  const uint16_t data_offset = in.U16();
  in.U16();  // Attributes
  if (!in.ok() || data_offset > section.size() || !IsSectionDecoder(guid)) return {};

  const auto* decoder = static_cast<EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL*>(LocateProtocol(guid));
  void* output = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  if (decoder == nullptr || EFI_ERROR(decoder->ExtractSection(decoder, section.data(), &output,
                                                              &size, &authentication))) {
    return {};
  }
  Buffer content = Buffer::Adopt(output, size);
  if (size > limit || (authentication & EFI_AUTH_STATUS_TEST_FAILED)) return {};
  return content;
}
