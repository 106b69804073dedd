// The link control protocol (RFC 1661). There is no restart timer: a request is repeated only in
// answer to a packet, and the session's own time limit ends a negotiation that stalls.

#include "platform/protocols/pppoe_data.h"
#include "update/net/ppp/ppp.h"
#include "update/net/transport.h"

namespace {

using enum ControlCode;
using enum PppState;

enum LcpOption : uint8_t {
  kMaximumReceiveUnit = 1,
  kControlCharacterMap = 2,
  kAuthenticationProtocol = 3,
  kMagicNumber = 5,
  kProtocolFieldCompression = 7,
  kAddressFieldCompression = 8,
  kChecksumAlternatives = 9,
};

std::optional<size_t> ValueSize(uint8_t type) {
  if (type == kMaximumReceiveUnit) return sizeof(uint16_t);
  if (type == kControlCharacterMap || type == kMagicNumber) return sizeof(uint32_t);
  return std::nullopt;
}

void AppendNumber(ByteWriter& options, LcpOption type, uint16_t number) {
  AppendOption(options, type, ByteWriter().BigU16(number).bytes());
}

void AppendFreshMagicNumber(ByteWriter& options) {
  AppendOption(options, kMagicNumber, AsBytes(GetTimeBasedRandom()));
}

}  // namespace

bool PPP_ROOT::LCP_Send_Config_Req() {
  DebugPrint("LCP Send Config Req\n");
  ByteWriter options;
  AppendNumber(options, kMaximumReceiveUnit, kPppoeMru);
  AppendFreshMagicNumber(options);
  return SendRequest(PppProtocol::kLcp, kConfigureRequest, options.bytes());
}

void PPP_ROOT::PPP_LCP_Interpret(const PppPacket& packet) {
  DebugPrint("LCPCurrentState = %x\nPPP_LCP_Interpret\nreceived LCP code is %d\n", LCPCurrentState,
             packet.code());
  const std::optional<std::vector<PppOption>> options = packet.Options(ValueSize);
  if (!options) return;
  if (LCPCurrentState >= kRequestSent) {
    LcpNegotiate(packet, *options);
  } else if (LCPCurrentState == kStopping) {
    LcpWindDown(packet);
  }
}

// The states from "request sent" to "opened".
void PPP_ROOT::LcpNegotiate(const PppPacket& packet, Options options) {
  const PppState state = LCPCurrentState;
  switch (packet.code()) {
    case kConfigureRequest:
      return LcpOnRequest(packet, options);
    case kConfigureAck:
      return LcpOnAck();
    case kConfigureNak:
      if (LCP_Configure_Nak_Check(packet, options)) LcpRequestAgain();
      return;
    case kConfigureReject:
      return LcpRequestAgain();
    case kTerminateRequest:
      if (state == kOpened) LCPCurrentState = kStopping;
      if (LCP_Send_Terminate_Ack(packet) && state != kOpened) LCPCurrentState = kRequestSent;
      return;
    case kTerminateAck:
      if (state == kAckReceived) LCPCurrentState = kRequestSent;
      if (state == kOpened) LcpRequestAgain();
      return;
    case kCodeReject:
      if (state != kOpened) {
        LCPCurrentState = kStopped;
      } else if (SendRequest(PppProtocol::kLcp, kTerminateRequest)) {
        LCPCurrentState = kStopping;
      }
      return;
    case kEchoRequest:
      return LCP_Send_Echo_Reply(packet);
    case kEchoReply:
      if (state != kOpened) LCP_Send_Code_Reject(packet);
      return;
    case kDiscardRequest:
      return;
    default:
      LCP_Send_Code_Reject(packet);
  }
}

void PPP_ROOT::LcpWindDown(const PppPacket& packet) {
  DebugPrint("LCP Stopping State\n");
  switch (packet.code()) {
    case kConfigureRequest:
    case kConfigureAck:
    case kConfigureNak:
    case kConfigureReject:
    case kEchoRequest:
    case kDiscardRequest:
      return;
    case kTerminateRequest:
      if (LCP_Send_Terminate_Ack(packet)) LCPCurrentState = kStarting;
      return;
    case kTerminateAck:
    case kCodeReject:
      LCPCurrentState = kStopped;
      return;
    default:
      LCP_Send_Code_Reject(packet);
  }
}

void PPP_ROOT::LcpOnRequest(const PppPacket& packet, Options options) {
  if (LCPCurrentState == kOpened && !LCP_Send_Config_Req()) return;
  const bool acknowledged = LCP_Configure_Req_Check(packet, options);
  if (LCPCurrentState != kAckReceived) {
    LCPCurrentState = acknowledged ? kAckSent : kRequestSent;
  } else if (acknowledged) {
    LcpOpen();
  }
}

void PPP_ROOT::LcpOnAck() {
  if (LCPCurrentState == kRequestSent) {
    LCPCurrentState = kAckReceived;
  } else if (LCPCurrentState == kAckSent) {
    LcpOpen();
  } else {
    LcpRequestAgain();
  }
}

// Our own options never change. The new request voids the peer's Ack, but not ours.
void PPP_ROOT::LcpRequestAgain() {
  if (LCP_Send_Config_Req() && LCPCurrentState != kAckSent) LCPCurrentState = kRequestSent;
}

void PPP_ROOT::LcpOpen() {
  DebugPrint("Set LCPCurrentState to OPENED\n");
  LCPCurrentState = kOpened;
  if (!PppAuthType) AcceptLogin();
}

// Answers the peer's request; true when that was an Ack.
bool PPP_ROOT::LCP_Configure_Req_Check(const PppPacket& packet, Options options) {
  DebugPrint("LCP_Configure_Req_Check\n");
  ByteWriter suggested;
  ByteWriter rejected;
  for (const PppOption& option : options) {
    switch (option.type()) {
      case kAuthenticationProtocol:
        if (const auto wanted = static_cast<PppProtocol>(ByteReader(option.value()).BigU16());
            wanted == PppProtocol::kChap || wanted == PppProtocol::kPap) {
          DebugWrite(wanted == PppProtocol::kChap ? "PPP_CHAP_PROTOCOL\n" : "PPP_PAP_PROTOCOL\n");
          PppAuthType = wanted;
        } else {
          AppendNumber(suggested, kAuthenticationProtocol,
                       static_cast<uint16_t>(PppProtocol::kPap));
        }
        break;
      case kMagicNumber:
        if (IsOurMagicNumber(option)) AppendFreshMagicNumber(suggested);
        break;
      case kMaximumReceiveUnit:
      case kControlCharacterMap:
      case kProtocolFieldCompression:
      case kAddressFieldCompression:
      case kChecksumAlternatives:
        break;
      default:
        rejected.Bytes(option.bytes);
    }
  }

  if (suggested.size() != 0) {
    DebugPrint("LCP Send NACK Message\n");
    Answer(packet, kConfigureNak, suggested.bytes());
    return false;
  }
  if (rejected.size() != 0) {
    Answer(packet, kConfigureReject, rejected.bytes());
    return false;
  }
  DebugPrint("LCP Send ACK Message\n");
  return Answer(packet, kConfigureAck, packet.data());
}

// False when the Nak suggests our own magic number, which hints at a looped line.
bool PPP_ROOT::LCP_Configure_Nak_Check(const PppPacket& packet, Options options) {
  for (const PppOption& option : options) {
    if (!IsOurMagicNumber(option)) continue;
    ByteWriter suggested;
    AppendFreshMagicNumber(suggested);
    Answer(packet, kConfigureNak, suggested.bytes());
    return false;
  }
  return true;
}

bool PPP_ROOT::IsOurMagicNumber(const PppOption& option) const {
  return option.type() == kMagicNumber && ByteReader(option.value()).BigU32() == magic_number_;
}

void PPP_ROOT::LCP_Send_Echo_Reply(const PppPacket& packet) {
  ByteReader in(packet.data());
  in.U32();  // The peer's magic number
  if (!in.ok() || magic_number_ == 0) return;
  DebugPrint("LCP Send Echo Reply\n");
  Answer(packet, kEchoReply, ByteWriter().U32(magic_number_).Bytes(in.Rest()).bytes());
}
