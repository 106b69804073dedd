#include "core/variables/nvram_store.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr uint32_t kSignature = 0x5241564E;  // "NVAR"
constexpr size_t kSizeOffset = 4;
constexpr size_t kHeaderSize = 10;
constexpr uint16_t kErasedSize = 0xFFFF;
constexpr uint8_t kErasedAttributes = 0xFF;
constexpr uint32_t kNoNewerValue = 0xFFFFFF;
constexpr size_t kSmallestExtendedHeader = 3;  // Its attributes and its size.
constexpr uint8_t kExtendedHasChecksum = 0x01;

// All bytes of the record at an offset; none when its size cannot be trusted.
ByteSpan RecordBytes(ByteSpan image, size_t offset) {
  ByteReader in(image);
  in.Seek(offset + kSizeOffset);
  const size_t size = in.U16();
  if (size <= kHeaderSize || size == kErasedSize || size > image.size() - offset) return {};
  return image.subspan(offset, size);
}

// The signature and the link are left out: the link is written later, when a newer value comes.
bool ChecksumHolds(ByteSpan record, uint8_t attributes) {
  const unsigned header = attributes + record[kSizeOffset] + record[kSizeOffset + 1];
  return std::accumulate(record.begin() + kHeaderSize, record.end(), header) % 256 == 0;
}

// What lies between the header and the extended header; nothing when the latter is damaged.
std::optional<ByteSpan> RecordBody(ByteSpan record, uint8_t attributes) {
  const ByteSpan body = record.subspan(kHeaderSize);
  if (!(attributes & NVAR_EXTENDED_HEADER)) return body;
  const size_t extended_size = LoadUnsigned(record.last(sizeof(uint16_t)));
  if (extended_size < kSmallestExtendedHeader || extended_size > body.size()) return std::nullopt;
  const bool has_checksum = body.last(extended_size).front() & kExtendedHasChecksum;
  if (has_checksum && (attributes & NVAR_VALID) && !ChecksumHolds(record, attributes)) {
    return std::nullopt;
  }
  return body.first(body.size() - extended_size);
}

EFI_GUID ReadGuid(ByteReader& in, uint8_t attributes, ByteSpan image) {
  if (attributes & NVAR_INLINE_GUID) return in.Read<EFI_GUID>();
  const size_t distance_from_end = (size_t{in.U8()} + 1) * sizeof(EFI_GUID);
  if (distance_from_end <= image.size()) {
    return ByteReader(image.last(distance_from_end)).Read<EFI_GUID>();
  }
  in.Fail();
  return {};
}

size_t CharacterSize(uint8_t attributes) {
  return attributes & NVAR_ASCII_NAME ? sizeof(char) : sizeof(char16_t);
}

ByteSpan ReadName(ByteReader& in, uint8_t attributes) {
  const ByteSpan rest = ByteReader(in).Rest();
  size_t size = 0;
  while (LoadUnsigned(in.Bytes(CharacterSize(attributes))) != 0) size += CharacterSize(attributes);
  return rest.first(size);
}

std::optional<NVAR_RECORD> FindCurrentRecord(const NVRAM_STORE_DESCRIPTOR& store, size_t offset) {
  while (const size_t size = RecordBytes(store.image, offset).size()) {
    const std::optional<NVAR_RECORD> record = NvramStoreRecordValid(store, offset);
    if (record && record->IsCurrent()) return record;
    offset += size;
  }
  return std::nullopt;
}

}  // namespace

NVRAM_STORE_DESCRIPTOR NvramStoreInit(ByteSpan image, size_t start_offset) {
  if (image.size() < sizeof(EFI_GUID) || start_offset >= image.size()) return {};
  return {image, start_offset};
}

std::optional<NVAR_RECORD> NvramStoreRecordValid(const NVRAM_STORE_DESCRIPTOR& store,
                                                 size_t offset) {
  const ByteSpan bytes = RecordBytes(store.image, offset);
  ByteReader header(bytes);
  if (header.U32() != kSignature) return std::nullopt;
  header.Skip(sizeof(uint16_t));
  const uint32_t link = header.U24();
  NVAR_RECORD record;
  record.offset = offset;
  record.attributes = header.U8();
  if (record.attributes == kErasedAttributes) return std::nullopt;
  if (link != kNoNewerValue) {
    // Only links that lead forwards are accepted, so every chain ends.
    if (link < bytes.size() || link > store.image.size() - offset) return std::nullopt;
    record.newer_offset = offset + link;
  }

  const std::optional<ByteSpan> body = RecordBody(bytes, record.attributes);
  if (!body) return std::nullopt;
  ByteReader in(*body);
  if (!(record.attributes & NVAR_DATA_ONLY)) {
    record.guid = ReadGuid(in, record.attributes, store.image);
    record.name = ReadName(in, record.attributes);
  }
  record.data = in.Rest();
  return in.ok() ? std::optional(record) : std::nullopt;
}

std::optional<NVAR_RECORD> NvramStoreFirstRecord(const NVRAM_STORE_DESCRIPTOR& store) {
  return FindCurrentRecord(store, store.first_record);
}

std::optional<NVAR_RECORD> NvramStoreNextRecord(const NVRAM_STORE_DESCRIPTOR& store,
                                                const NVAR_RECORD& record) {
  return FindCurrentRecord(store, record.offset + RecordBytes(store.image, record.offset).size());
}

bool NvramStoreMatch(const NVAR_RECORD& record, std::u16string_view name, const EFI_GUID& guid) {
  const size_t character_size = CharacterSize(record.attributes);
  if (record.guid != guid || record.name.size() != name.size() * character_size) return false;
  ByteReader stored(record.name);
  return std::ranges::all_of(name, [&](char16_t character) {
    return LoadUnsigned(stored.Bytes(character_size)) == character;
  });
}

std::optional<NVAR_RECORD> NvramStoreFindVariable(const NVRAM_STORE_DESCRIPTOR& store,
                                                  std::u16string_view name, const EFI_GUID& guid) {
  std::optional<NVAR_RECORD> record = NvramStoreFirstRecord(store);
  while (record && !NvramStoreMatch(*record, name, guid)) {
    record = NvramStoreNextRecord(store, *record);
  }
  return record;
}

ByteSpan NvramStoreRecordData(const NVRAM_STORE_DESCRIPTOR& store, NVAR_RECORD record) {
  while (record.newer_offset) {
    const std::optional<NVAR_RECORD> newer = NvramStoreRecordValid(store, *record.newer_offset);
    if (!newer) break;
    record = *newer;
  }
  return record.data;
}

std::optional<ByteSpan> NvramStoreGetVariable(const NVRAM_STORE_DESCRIPTOR& store,
                                              std::u16string_view name, const EFI_GUID& guid) {
  const std::optional<NVAR_RECORD> record = NvramStoreFindVariable(store, name, guid);
  if (!record) return std::nullopt;
  return NvramStoreRecordData(store, *record);
}
