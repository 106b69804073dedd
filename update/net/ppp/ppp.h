// The client side of PPP: link control (lcp.cc), the login (authentication.cc) and the address
// (ipcp.cc). It only answers the packets that it is given, and knows neither time nor device.
#pragma once

#include "platform/secret.h"
#include "update/net/interfaces.h"
#include "update/net/ppp/packet.h"

// Where the packets go.
class PppLink {
 public:
  // The payload starts with the protocol number.
  virtual EFI_STATUS SendPpp(ByteSpan payload) = 0;

 protected:
  ~PppLink() = default;
};

// Numbered as in RFC 1661.
enum class PppState : uint8_t {
  kInitial,
  kStarting,
  kClosed,
  kStopped,
  kClosing,
  kStopping,
  kRequestSent,
  kAckReceived,
  kAckSent,
  kOpened,
};

constexpr bool HasEnded(PppState state) {
  return state >= PppState::kStarting && state <= PppState::kStopped;
}

class PPP_ROOT {
 public:
  enum class Login : uint8_t { kPending, kAccepted, kRefused };

  PPP_ROOT(PppLink& link, const PPPOE_CONFIG_DATA& config);

  // From here on LCP takes packets.
  void LinkUp() { LCPCurrentState = PppState::kRequestSent; }
  void PPP_Interpret(ByteSpan payload);

  // The requests that start the three phases.
  bool LCP_Send_Config_Req();
  bool PAP_Send_Authentication();
  bool NCP_IP_Send_Config_Req();

  PppState LCPCurrentState = PppState::kInitial;
  PppState IPCPCurrentState = PppState::kInitial;
  std::optional<PppProtocol> PppAuthType;  // What the peer asked for.
  Login login = Login::kPending;
  EFI_IPv4_ADDRESS Address = {};
  EFI_IPv4_ADDRESS PrimaryDns = {};
  EFI_IPv4_ADDRESS SecondaryDns = {};

 private:
  using Options = std::span<const PppOption>;

  // Each tells whether it was sent. Data beyond the peer's limit is cut.
  bool Send(PppProtocol protocol, ControlCode code, uint8_t identifier, ByteSpan data);
  bool SendRequest(PppProtocol protocol, ControlCode code, ByteSpan data = {});
  bool Answer(const PppPacket& packet, ControlCode code, ByteSpan data);
  bool LCP_Send_Terminate_Ack(const PppPacket& packet);
  bool LCP_Send_Code_Reject(const PppPacket& packet);
  void LCP_Send_Protocol_Reject(ByteSpan payload);

  void PPP_LCP_Interpret(const PppPacket& packet);
  void LcpNegotiate(const PppPacket& packet, Options options);
  void LcpWindDown(const PppPacket& packet);
  void LcpOnRequest(const PppPacket& packet, Options options);
  void LcpOnAck();
  void LcpRequestAgain();
  void LcpOpen();
  bool LCP_Configure_Req_Check(const PppPacket& packet, Options options);
  bool LCP_Configure_Nak_Check(const PppPacket& packet, Options options);
  bool IsOurMagicNumber(const PppOption& option) const;
  void LCP_Send_Echo_Reply(const PppPacket& packet);

  void PPP_PAP_Interpret(const PppPacket& packet);
  void PPP_CHAP_Interpret(const PppPacket& packet);
  void CHAP_Send_Response(const PppPacket& challenge);
  void AcceptLogin();

  void NCP_IP_Interpret(const PppPacket& packet);
  void IpcpNegotiate(const PppPacket& packet, Options options);
  void IpcpWindDown(const PppPacket& packet, Options options);
  void IpcpOnRequest(const PppPacket& packet, Options options);
  void IpcpOnReject(Options options);
  void IpcpRequestAgain();
  bool NCP_Configure_Req_Check(const PppPacket& packet, Options options);
  bool NCP_Configure_Nak_Check(const PppPacket& packet, Options options);
  bool NCP_IP_Configure_Reject_Check(Options options);

  PppLink& link_;
  SecretBytes name_;
  SecretBytes password_;
  uint32_t magic_number_;
  bool want_primary_dns_ = true;
  bool want_secondary_dns_ = true;
};
