// What a network driver needs to carry IPv4 inside the update client's PPPoE session.
#pragma once

#include "platform/uefi/network.h"

inline constexpr uint16_t kPppoeDiscoveryType = 0x8863;
inline constexpr uint16_t kPppoeSessionType = 0x8864;
inline constexpr uint8_t kPppoeVersionAndType = 0x11;
inline constexpr uint16_t kPppIpv4 = 0x0021;
// What is left of an Ethernet payload behind the PPPoE header and the PPP protocol number.
inline constexpr uint16_t kPppoeMru = 1492;

// Installed by the first session and kept; only `up` follows the sessions.
struct VornPppoeData {
  static constexpr EFI_GUID kGuid = Guid("A9ED37BF-4A20-469B-86C2-B90FB6F3F7F4");

  bool up;
  EthernetAddress ClientAddress;
  EthernetAddress ServerAddress;
  uint16_t ether_type;
  uint8_t version_and_type;
  uint8_t code;
  uint16_t session_id;  // In network byte order, unlike the other numbers.
  uint16_t ppp_protocol;
};
static_assert(offsetof(VornPppoeData, ether_type) == 14 && sizeof(VornPppoeData) == 22);
