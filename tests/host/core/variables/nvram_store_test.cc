#include "core/variables/nvram_store.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr EFI_GUID kVendor = Guid("11111111-2222-3333-4444-555555555555");
constexpr uint32_t kNoLink = 0xFFFFFF;
constexpr uint8_t kNamed = NVAR_VALID | NVAR_ASCII_NAME;
constexpr uint8_t kNewer = NVAR_VALID | NVAR_DATA_ONLY;

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Record(uint8_t attributes, const Bytes& body, uint32_t link = kNoLink) {
  return Bytes{'N', 'V', 'A', 'R'} +
         ByteWriter().U16(10 + body.size()).U32(link | attributes << 24).Bytes(body).Take();
}

// The variable "A" with GUID index 2: 14 bytes.
Bytes VariableA(uint8_t value, uint32_t link = kNoLink, uint8_t attributes = kNamed) {
  return Record(attributes, {2, 'A', 0, value}, link);
}

Bytes Checksummed(uint8_t value, uint8_t error = 0) {
  Bytes record = Record(kNamed | NVAR_EXTENDED_HEADER, {2, 'A', 0, value, 0x01, 0, 4, 0});
  const uint8_t sum = std::accumulate(record.begin() + 9, record.end(), record[4]);
  record[record.size() - 3] = error - sum;
  return record;
}

Bytes Store(const Bytes& records) {
  return records + Bytes(12, 0xFF) + ByteWriter().Write(kVendor).Zeros(32).Take();
}

std::optional<Bytes> ValueOfA(const Bytes& image) {
  const auto value = NvramStoreGetVariable(NvramStoreInit(image), u"A", kVendor);
  return value ? std::optional(Bytes(value->begin(), value->end())) : std::nullopt;
}

TEST(NvramStore, FindsTheCurrentValue) {
  const Bytes inline_guid = ByteWriter().Write(kVendor).TerminatedText(u"A").U8(5).Take();
  const struct {
    const char* what;
    Bytes records;
    std::optional<Bytes> value;
  } cases[] = {
      {"inline GUID, wide name", Record(NVAR_VALID | NVAR_INLINE_GUID, inline_guid), Bytes{5}},
      {"behind a longer name", Record(kNamed, {2, 'A', 'B', 0, 1}) + VariableA(2), Bytes{2}},
      {"behind another vendor", Record(kNamed, {0, 'A', 0, 1}) + VariableA(2), Bytes{2}},
      {"written three times", VariableA(1, 14) + Record(kNewer, {2}, 11) + Record(kNewer, {3, 4}),
       Bytes{3, 4}},
      {"newest is damaged", VariableA(1, 14) + Record(kNewer, {2}, 11) + Record(0xFF, {3}),
       Bytes{2}},
      {"deleted", VariableA(1, kNoLink, NVAR_ASCII_NAME), std::nullopt},
      {"good checksum", Checksummed(7), Bytes{7}},
      {"bad checksum is skipped", Checksummed(7, 1) + VariableA(8), Bytes{8}},
      {"erased first record", Bytes(14, 0xFF) + VariableA(1), std::nullopt},
      {"link to itself", VariableA(1, 0), std::nullopt},
      {"link past the end", VariableA(1, 1000), std::nullopt},
      {"GUID index past the start", Record(kNamed, {200, 'A', 0, 1}), std::nullopt},
      {"name without an end", Record(kNamed, {2, 'A'}), std::nullopt},
      {"extended header too long", Record(kNamed | NVAR_EXTENDED_HEADER, {2, 'A', 0, 0, 99, 0}),
       std::nullopt},
  };
  for (const auto& each : cases) EXPECT_EQ(ValueOfA(Store(each.records)), each.value) << each.what;
}

TEST(NvramStore, StaysInsideACutOrDamagedImage) {
  const Bytes image = Store(Checksummed(1) + VariableA(1, 14) + Record(kNewer, {2}));
  const auto expect_inside = [](const Bytes& damaged) {
    const auto value = ValueOfA(damaged);
    EXPECT_TRUE(!value || value->size() < damaged.size());
  };
  for (size_t place = 0; place < image.size(); ++place) {
    expect_inside(Bytes(image.begin(), image.begin() + place));
    for (const uint8_t byte : {0x00, 0x0B, 0x40, 0x96, 0xFF}) {
      Bytes damaged = image;
      damaged[place] = byte;
      expect_inside(damaged);
    }
  }
}

}  // namespace
