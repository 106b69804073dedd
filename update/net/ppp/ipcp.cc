// The IP control protocol (RFC 1332) with the name servers of RFC 1877.

#include "update/net/ppp/ppp.h"
#include "update/net/transport.h"

namespace {

using enum ControlCode;
using enum PppState;

enum IpcpOption : uint8_t { kIpAddress = 3, kPrimaryDns = 129, kSecondaryDns = 131 };

std::optional<size_t> ValueSize(uint8_t type) {
  if (type == kIpAddress || type == kPrimaryDns || type == kSecondaryDns) {
    return sizeof(EFI_IPv4_ADDRESS);
  }
  return std::nullopt;
}

EFI_IPv4_ADDRESS AddressIn(const PppOption& option) {
  return ByteReader(option.value()).Read<EFI_IPv4_ADDRESS>();
}

}  // namespace

bool PPP_ROOT::NCP_IP_Send_Config_Req() {
  DebugPrint("NCP_IP_Send_Config_Req\n");
  ByteWriter options;
  AppendOption(options, kIpAddress, Address);
  if (want_primary_dns_) AppendOption(options, kPrimaryDns, PrimaryDns);
  if (want_secondary_dns_) AppendOption(options, kSecondaryDns, SecondaryDns);
  return SendRequest(PppProtocol::kIpcp, kConfigureRequest, options.bytes());
}

void PPP_ROOT::NCP_IP_Interpret(const PppPacket& packet) {
  DebugPrint("PPP NCP IP Interpret\nIPCPCurrentState = %d, code %d\n", IPCPCurrentState,
             packet.code());
  const std::optional<std::vector<PppOption>> options = packet.Options(ValueSize);
  if (!options) return;
  if (IPCPCurrentState >= kRequestSent) {
    IpcpNegotiate(packet, *options);
  } else if (IPCPCurrentState == kStopping) {
    IpcpWindDown(packet, *options);
  }
}

// The states from "request sent" to "opened".
void PPP_ROOT::IpcpNegotiate(const PppPacket& packet, Options options) {
  const PppState state = IPCPCurrentState;
  switch (packet.code()) {
    case kConfigureRequest:
      return IpcpOnRequest(packet, options);
    case kConfigureAck:
      if (state != kRequestSent && state != kAckSent) return IpcpRequestAgain();
      IPCPCurrentState = state == kAckSent ? kOpened : kAckReceived;
      return;
    case kConfigureNak:
      if (NCP_Configure_Nak_Check(packet, options) || state == kOpened) IpcpRequestAgain();
      return;
    case kConfigureReject:
      return IpcpOnReject(options);
    case kTerminateRequest:
      LCP_Send_Terminate_Ack(packet);
      IPCPCurrentState = state == kOpened ? kStopping : kRequestSent;
      return;
    case kTerminateAck:
      if (state == kAckReceived) IPCPCurrentState = kRequestSent;
      if (state == kOpened) IpcpRequestAgain();
      return;
    default:
      LCP_Send_Code_Reject(packet);
  }
}

// Without an address the link is of no use, so LCP ends with IPCP.
void PPP_ROOT::IpcpWindDown(const PppPacket& packet, Options options) {
  switch (packet.code()) {
    case kConfigureRequest:
    case kConfigureAck:
    case kConfigureNak:
    case kEchoReply:
      return;
    case kConfigureReject:
      if (NCP_IP_Configure_Reject_Check(options)) IPCPCurrentState = LCPCurrentState = kStopped;
      return;
    case kTerminateRequest:
      LCP_Send_Terminate_Ack(packet);
      IPCPCurrentState = LCPCurrentState = kStarting;
      return;
    case kTerminateAck:
      IPCPCurrentState = LCPCurrentState = kStopped;
      return;
    default:
      LCP_Send_Code_Reject(packet);
  }
}

void PPP_ROOT::IpcpOnRequest(const PppPacket& packet, Options options) {
  if (IPCPCurrentState == kOpened && !NCP_IP_Send_Config_Req()) return;
  const bool acknowledged = NCP_Configure_Req_Check(packet, options);
  if (IPCPCurrentState != kAckReceived) {
    IPCPCurrentState = acknowledged ? kAckSent : kRequestSent;
  } else if (acknowledged) {
    IPCPCurrentState = kOpened;
  }
}

void PPP_ROOT::IpcpOnReject(Options options) {
  if (NCP_IP_Configure_Reject_Check(options)) {
    if (IPCPCurrentState != kOpened) IpcpRequestAgain();
  } else if (IPCPCurrentState != kOpened) {
    IPCPCurrentState = LCPCurrentState = kStopped;
  } else if (SendRequest(PppProtocol::kIpcp, kTerminateRequest)) {
    IPCPCurrentState = kStopping;
  }
}

void PPP_ROOT::IpcpRequestAgain() {
  if (NCP_IP_Send_Config_Req() && IPCPCurrentState != kAckSent) IPCPCurrentState = kRequestSent;
}

// Answers the peer's request; true when that was an Ack.
bool PPP_ROOT::NCP_Configure_Req_Check(const PppPacket& packet, Options options) {
  DebugPrint("NCP_Configure_Req_Check\n");
  ByteWriter rejected;
  for (const PppOption& option : options) {
    const EFI_IPv4_ADDRESS address = AddressIn(option);
    if (option.type() == kIpAddress) {
      DebugPrint("PPPoE NCP_IP_ADDRESS IP = %a\n", AddressText(address));  // The peer's own.
    } else if (option.type() == kPrimaryDns && address != EFI_IPv4_ADDRESS{}) {
      DebugPrint("PPPoE NCP_PRIMARY_DNS_ADDRESS IP = %a\n", AddressText(address));
      PrimaryDns = address;
    } else if (option.type() == kSecondaryDns && address != EFI_IPv4_ADDRESS{}) {
      DebugPrint("PPPoE NCP_SECONDARY_DNS_ADDRESS IP = %a\n", AddressText(address));
      SecondaryDns = address;
    } else {
      rejected.Bytes(option.bytes);
    }
  }
  if (rejected.size() == 0) return Answer(packet, kConfigureAck, packet.data());
  Answer(packet, kConfigureReject, rejected.bytes());
  return false;
}

// Takes the suggested addresses. False when the Nak held an option that we had to reject.
bool PPP_ROOT::NCP_Configure_Nak_Check(const PppPacket& packet, Options options) {
  ByteWriter rejected;
  for (const PppOption& option : options) {
    switch (option.type()) {
      case kIpAddress:
        Address = AddressIn(option);
        break;
      case kPrimaryDns:
        PrimaryDns = AddressIn(option);
        break;
      case kSecondaryDns:
        SecondaryDns = AddressIn(option);
        break;
      default:
        rejected.Bytes(option.bytes);
    }
  }
  if (rejected.size() != 0) Answer(packet, kConfigureReject, rejected.bytes());
  return rejected.size() == 0;
}

// Stops asking for rejected name servers. False when the peer will not give us an address.
bool PPP_ROOT::NCP_IP_Configure_Reject_Check(Options options) {
  bool address_is_offered = true;
  for (const PppOption& option : options) {
    DebugPrint("[NCP_IP_Configure_Reject_Check] option %d\n", option.type());
    if (option.type() == kIpAddress) address_is_offered = false;
    if (option.type() == kPrimaryDns) want_primary_dns_ = false;
    if (option.type() == kSecondaryDns) want_secondary_dns_ = false;
  }
  return address_is_offered;
}
