#include "update/net/dns_message.h"

#include "platform/debug.h"

namespace {

constexpr size_t kMaxLabelLength = 31;
constexpr size_t kMaxQuerySize = 128;

constexpr uint16_t kIsResponse = 0x8000;
constexpr uint16_t kRecursionDesired = 0x0100;
constexpr uint16_t kRecursionAvailable = 0x0080;
constexpr uint16_t kTypeAddress = 1;
constexpr uint16_t kClassInternet = 1;
constexpr uint8_t kCompressionPointer = 0xC0;

constexpr size_t kOtherCountsSize = 4;  // Authority and additional records
constexpr size_t kTypeAndClassSize = 4;

struct Header {
  explicit Header(ByteReader& in)
      : transaction(in.BigU16()), flags(in.BigU16()), questions(in.BigU16()), answers(in.BigU16()) {
    in.Skip(kOtherCountsSize);
  }

  uint16_t transaction;
  uint16_t flags;
  uint16_t questions;
  uint16_t answers;
};

std::nullopt_t Refuse(const char* reason) {
  DebugWrite(reason);
  return std::nullopt;
}

// A pointer ends a name, and is never followed, so no loop can be built from them.
void SkipName(ByteReader& in) {
  while (const uint8_t length = in.U8()) {
    if (length >= kCompressionPointer) return in.Skip(1);
    in.Skip(length);
  }
}

std::optional<EFI_IPv4_ADDRESS> FirstAddress(ByteReader& in, uint16_t answers) {
  for (; answers > 0 && in.ok(); --answers) {
    SkipName(in);
    const uint16_t type = in.BigU16();
    const uint16_t record_class = in.BigU16();
    in.BigU32();  // Time to live
    const ByteSpan data = in.Bytes(in.BigU16());
    DebugPrint("AnswerLen = %d\n", data.size());
    if (type == kTypeAddress && record_class == kClassInternet &&
        data.size() == sizeof(EFI_IPv4_ADDRESS)) {
      return ByteReader(data).Read<EFI_IPv4_ADDRESS>();
    }
  }
  return Refuse("no IP answer!\n");
}

}  // namespace

std::optional<std::vector<uint8_t>> BuildDnsQuery(uint16_t transaction, std::string_view host) {
  ByteWriter out;
  out.BigU16(transaction).BigU16(kRecursionDesired).BigU16(1).BigU16(0).Zeros(kOtherCountsSize);
  for (size_t start = 0; start <= host.size();) {
    const std::string_view label = host.substr(start, host.find('.', start) - start);
    if (label.empty() || label.size() > kMaxLabelLength) return std::nullopt;
    out.U8(static_cast<uint8_t>(label.size())).Bytes(BytesOf(label));
    start += label.size() + 1;
  }
  out.U8(0).BigU16(kTypeAddress).BigU16(kClassInternet);
  if (out.size() > kMaxQuerySize) return std::nullopt;
  return out.Take();
}

std::optional<EFI_IPv4_ADDRESS> DNSParseResponse(ByteSpan query, ByteSpan response) {
  ByteReader asked(query);
  const Header ours(asked);
  const ByteSpan name = asked.Bytes(asked.remaining() - kTypeAndClassSize);

  ByteReader in(response);
  const Header theirs(in);
  if (!in.ok() || theirs.transaction != ours.transaction) return Refuse("Transaction ID wrong!\n");
  if (!(theirs.flags & kIsResponse) || !(theirs.flags & kRecursionAvailable)) {
    return Refuse("Query error: not standard query!\n");
  }
  if (theirs.questions != ours.questions) return Refuse("question count wrong!\n");
  if (!SameBytes(in.Bytes(name.size()), name)) return Refuse("question query wrong!\n");
  const uint16_t type = in.BigU16();
  const uint16_t question_class = in.BigU16();
  if (type != kTypeAddress && question_class != kClassInternet) {
    return Refuse("Not Type A,Class IN!\n");
  }
  return FirstAddress(in, theirs.answers);
}
