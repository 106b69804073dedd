// PPP packets and their options (RFC 1661). Only well-formed ones exist.
#pragma once

#include <optional>

#include "platform/bytes.h"

enum class PppProtocol : uint16_t {
  kIpcp = 0x8021,
  kLcp = 0xC021,
  kPap = 0xC023,
  kChap = 0xC223,
};

// The codes of LCP, of which IPCP shares the first seven.
enum class ControlCode : uint8_t {
  kConfigureRequest = 1,
  kConfigureAck,
  kConfigureNak,
  kConfigureReject,
  kTerminateRequest,
  kTerminateAck,
  kCodeReject,
  kProtocolReject,
  kEchoRequest,
  kEchoReply,
  kDiscardRequest,
};

struct PppOption {
  static constexpr size_t kHeaderSize = 2;

  uint8_t type() const { return bytes[0]; }
  ByteSpan value() const { return bytes.subspan(kHeaderSize); }

  ByteSpan bytes;
};

struct PppPacket {
  static constexpr size_t kHeaderSize = 4;

  // What lies behind the packet's own length is padding.
  static std::optional<PppPacket> Parse(PppProtocol protocol, ByteSpan payload);

  ControlCode code() const { return static_cast<ControlCode>(bytes[0]); }
  uint8_t identifier() const { return bytes[1]; }
  ByteSpan data() const { return bytes.subspan(kHeaderSize); }

  // The options of one of the four Configure packets, and none of any other. Nothing when one is
  // cut or when `value_size` gives its type another size than it has.
  std::optional<std::vector<PppOption>> Options(
      std::optional<size_t> (*value_size)(uint8_t type)) const;

  PppProtocol protocol;
  ByteSpan bytes;
};

void AppendOption(ByteWriter& options, uint8_t type, ByteSpan value);
