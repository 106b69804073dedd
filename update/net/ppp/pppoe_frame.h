// PPPoE frames and their discovery tags (RFC 2516).
#pragma once

#include <optional>

#include "platform/protocols/pppoe_data.h"
#include "platform/secret.h"

inline constexpr EthernetAddress kBroadcastAddress = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

enum class PppoeCode : uint8_t {
  kSessionData = 0x00,
  kOffer = 0x07,         // PADO
  kInitiation = 0x09,    // PADI
  kRequest = 0x19,       // PADR
  kConfirmation = 0x65,  // PADS
  kTermination = 0xA7,   // PADT
};

enum class PppoeTag : uint16_t {
  kEndOfList = 0x0000,
  kServiceName = 0x0101,
  kConcentratorName = 0x0102,
  kHostUniq = 0x0103,
  kCookie = 0x0104,
  kServiceNameError = 0x0201,
  kSystemError = 0x0202,
  kGenericError = 0x0203,
};

struct PppoeFrame {
  // Fills in the rest from what follows the Ethernet header; false when that is malformed.
  [[nodiscard]] bool PPPOECheckFrame(ByteSpan bytes);
  // The whole Ethernet frame.
  SecretBytes PPPOEBuildFrame() const;
  // One or two lines on the debug channel, without anything that could hold the password.
  void Log(const char* caller) const;

  EthernetAddress destination;
  EthernetAddress source;
  uint16_t ether_type;
  PppoeCode code;
  uint16_t session_id;
  ByteSpan payload;
};

// Of a tag that comes twice, the last.
struct PppoeTags {
  static std::optional<PppoeTags> Parse(ByteSpan payload);

  std::vector<ByteSpan> service_names;
  std::optional<ByteSpan> concentrator_name;
  std::optional<ByteSpan> host_uniq;
  ByteSpan cookie;
  const char* error = nullptr;  // The name of an error tag.
};

// False when the payload would outgrow a frame.
bool PPPOEAddTag(ByteWriter& payload, PppoeTag type, ByteSpan value);
