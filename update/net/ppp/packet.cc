#include "update/net/ppp/packet.h"

std::optional<PppPacket> PppPacket::Parse(PppProtocol protocol, ByteSpan payload) {
  ByteReader in(payload);
  in.U16();  // Code and identifier
  const uint16_t length = in.BigU16();
  // Answers echo this many bytes, so a length that lied would send our memory to the peer.
  if (length < kHeaderSize || length > payload.size()) return std::nullopt;
  return PppPacket{protocol, payload.first(length)};
}

std::optional<std::vector<PppOption>> PppPacket::Options(
    std::optional<size_t> (*value_size)(uint8_t type)) const {
  std::vector<PppOption> options;
  if (code() < ControlCode::kConfigureRequest || code() > ControlCode::kConfigureReject) {
    return options;
  }
  for (ByteReader in(data()); !in.empty();) {
    ByteReader header = in;
    const std::optional<size_t> expected = value_size(header.U8());
    const PppOption option = {in.Bytes(header.U8())};
    // A length below the header's would keep the walk in one place.
    if (option.bytes.size() < PppOption::kHeaderSize) return std::nullopt;
    if (expected && option.value().size() != *expected) return std::nullopt;
    options.push_back(option);
  }
  return options;
}

void AppendOption(ByteWriter& options, uint8_t type, ByteSpan value) {
  options.U8(type).U8(static_cast<uint8_t>(PppOption::kHeaderSize + value.size())).Bytes(value);
}
