#include "update/image/image_search.h"

#include <algorithm>

#include "generated/settings.h"
#include "platform/firmware.h"
#include "platform/uefi/section_decoders.h"
#include "update/image/unpack.h"

namespace {

constexpr size_t kVolumeStep = 4096;
constexpr size_t kFileAlignment = 8;
constexpr size_t kSectionAlignment = 4;
constexpr uint8_t kPadFileType = 0xF0;
constexpr int kMaxDepth = 16;

enum class Compression : uint8_t { kNone = 0, kStandard = 1 };  // All others mean LZMA.

using Found = std::optional<ImagePart>;

struct FfsFile {
  EFI_GUID name;
  uint8_t type;
  ByteSpan body;
};

struct Section {
  uint8_t type;
  ByteSpan whole;
  ByteSpan body;
};

// The last record need not be padded.
void SkipPadding(ByteReader& in, size_t alignment) {
  in.Skip(std::min(-in.position() % alignment, in.remaining()));
}

// What follows a header that began at `start` and gave the size of both.
ByteSpan ReadBody(ByteReader& in, size_t start, size_t size) {
  const size_t header_size = in.position() - start;
  if (size < header_size) in.Fail();
  return in.Bytes(size - header_size);
}

// Nothing at the end of the volume's files.
std::optional<FfsFile> ReadFile(ByteReader& in) {
  constexpr uint8_t kLargeFile = 0x01;
  constexpr uint8_t kErased = 0xFF;
  SkipPadding(in, kFileAlignment);
  const size_t start = in.position();
  const auto name = in.Read<EFI_GUID>();
  in.U16();  // Checksums
  const uint8_t type = in.U8();
  const uint8_t attributes = in.U8();
  size_t size = in.U24();
  if (in.U8() == kErased) return std::nullopt;
  if (attributes & kLargeFile) size = static_cast<uint32_t>(in.U64());
  const ByteSpan body = ReadBody(in, start, size);
  if (!in.ok()) return std::nullopt;
  return FfsFile{name, type, body};
}

std::optional<Section> ReadSection(ByteReader& in) {
  constexpr uint32_t kSizeFollows = 0xFFFFFF;
  SkipPadding(in, kSectionAlignment);
  ByteReader from_start = in;
  size_t size = in.U24();
  const uint8_t type = in.U8();
  if (size == kSizeFollows) size = in.U32();
  const ByteSpan body = ReadBody(in, from_start.position(), size);
  if (!in.ok()) return std::nullopt;
  return Section{type, from_start.Bytes(size), body};
}

// A reader at the volume's first file. It has failed when a header lies outside the volume.
ByteReader FilesOf(ByteSpan volume) {
  ByteReader in(volume);
  const auto header = in.Read<EFI_FIRMWARE_VOLUME_HEADER>();
  if (header.ExtHeaderOffset == 0) {
    in.Seek(header.HeaderLength);
  } else {
    in.Seek(header.ExtHeaderOffset + sizeof(EFI_GUID));
    in.Seek(size_t{header.ExtHeaderOffset} + in.U32());
  }
  return in;
}

// Whatever was found in `container` keeps it alive.
Found Keeping(Found found, Buffer container) {
  if (found && !found->unpacked) found->unpacked = std::move(container);
  return found;
}

class ImageSearch {
 public:
  explicit ImageSearch(ImageEnd end) : end_(end) {}

  Found FindFfsFileInImage(ByteSpan image, const EFI_GUID& name, int depth = 0) {
    while (image.size() >= sizeof(EFI_FIRMWARE_VOLUME_HEADER)) {
      const auto header = ByteReader(image).Read<EFI_FIRMWARE_VOLUME_HEADER>();
      size_t step = std::min(kVolumeStep, image.size());
      if (header.Signature == header.kSignature && header.FvLength >= sizeof header &&
          header.FvLength <= image.size()) {
        step = header.FvLength;
        if (Found file = FindInVolume(image.first(step), name, depth)) return file;
        if (end_ == ImageEnd::kOpen && missed_content_) break;
      }
      image = image.subspan(step);
    }
    return std::nullopt;
  }

  Found FindSection(ByteSpan stream, uint8_t type, int depth = 0) {
    if (depth > kMaxDepth) return Missed();
    ByteReader in(stream);
    while (const std::optional<Section> section = ReadSection(in)) {
      if (section->type == type) return ImagePart{type, section->body};
      if (section->type == EFI_SECTION_COMPRESSION) {
        if (Found found = DecompressSection(*section, type, depth)) return found;
      } else if (section->type == EFI_SECTION_GUID_DEFINED) {
        Buffer content = UnpackGuided(section->whole, section->body, unpack_budget_);
        if (!content.empty()) return FindInUnpacked(std::move(content), type, depth);
        missed_content_ = true;
      }
    }
    return std::nullopt;
  }

 private:
  Found FindInVolume(ByteSpan volume, const EFI_GUID& name, int depth) {
    ByteReader in = FilesOf(volume);
    while (const std::optional<FfsFile> file = ReadFile(in)) {
      if (file->name == name) return ImagePart{file->type, file->body};
      if (file->type != EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE) continue;
      Found inner = FindSection(file->body, EFI_SECTION_FIRMWARE_VOLUME_IMAGE, depth + 1);
      if (!inner) continue;
      if (Found found = FindFfsFileInImage(inner->body, name, depth + 1)) {
        return Keeping(std::move(found), std::move(inner->unpacked));
      }
    }
    return std::nullopt;
  }

  Found DecompressSection(const Section& section, uint8_t type, int depth) {
    ByteReader in(section.body);
    in.U32();  // The unpacked size, which the packed data repeat.
    const auto compression = in.Read<Compression>();
    if (!in.ok() || !IsInstalled(EFI_DECOMPRESS_PROTOCOL::kGuid)) return Missed();
    if (compression == Compression::kNone) return FindSection(in.Rest(), type, depth + 1);
    const auto unpack = compression == Compression::kStandard ? UnpackStandard : UnpackLzma;
    return FindInUnpacked(unpack(in.Rest(), unpack_budget_), type, depth);
  }

  Found FindInUnpacked(Buffer content, uint8_t type, int depth) {
    // A failure may have cost as much as a success, so it cannot be free.
    unpack_budget_ -= content.empty() ? unpack_budget_ / 2 : content.size();
    if (content.empty()) return Missed();
    Found found = FindSection(content.bytes(), type, depth + 1);
    return Keeping(std::move(found), std::move(content));
  }

  std::nullopt_t Missed() {
    missed_content_ = true;
    return std::nullopt;
  }

  const ImageEnd end_;
  bool missed_content_ = false;
  size_t unpack_budget_ = settings::kUpdateMaxUnpackedBytes;
};

}  // namespace

std::optional<ImagePart> FindImageSection(ByteSpan image, const EFI_GUID& file, uint8_t type,
                                          ImageEnd end) {
  ImageSearch search(end);
  Found found = search.FindFfsFileInImage(image, file);
  if (!found || found->type == EFI_FV_FILETYPE_RAW || found->type == kPadFileType) {
    return std::nullopt;
  }
  Found section = search.FindSection(found->body, type);
  return Keeping(std::move(section), std::move(found->unpacked));
}
