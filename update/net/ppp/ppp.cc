#include "update/net/ppp/ppp.h"

#include <algorithm>

#include "platform/protocols/pppoe_data.h"
#include "platform/text.h"
#include "update/net/transport.h"

namespace {

// Runs on from one connection to the next.
uint8_t PppIdentifier;

SecretBytes LoginField(ByteSpan field) {
  const std::string_view text = AsciiInField(field.first(PPPOE_CONFIG_DATA::kMaxLoginLength));
  return {text.begin(), text.end()};
}

bool IsIpv4(ByteSpan payload) {
  // The number may come compressed to its one significant byte.
  return ByteReader(payload).U8() == kPppIpv4 || ByteReader(payload).BigU16() == kPppIpv4;
}

}  // namespace

PPP_ROOT::PPP_ROOT(PppLink& link, const PPPOE_CONFIG_DATA& config)
    : link_(link),
      name_(LoginField(BytesOf(config.Login_Name))),
      password_(LoginField(BytesOf(config.Login_Password))),
      magic_number_(GetTimeBasedRandom()) {
  DebugPrint("PPP Environment Init\n");
}

void PPP_ROOT::PPP_Interpret(ByteSpan payload) {
  ByteReader in(payload);
  const auto protocol = static_cast<PppProtocol>(in.BigU16());
  if (!in.ok() || IsIpv4(payload)) return;

  const std::optional<PppPacket> packet = PppPacket::Parse(protocol, in.Rest());
  switch (protocol) {
    case PppProtocol::kLcp:
      if (packet) PPP_LCP_Interpret(*packet);
      return;
    case PppProtocol::kPap:
      if (packet) PPP_PAP_Interpret(*packet);
      return;
    case PppProtocol::kChap:
      if (packet) PPP_CHAP_Interpret(*packet);
      return;
    case PppProtocol::kIpcp:
      if (packet) NCP_IP_Interpret(*packet);
      return;
  }
  LCP_Send_Protocol_Reject(payload);
}

bool PPP_ROOT::Send(PppProtocol protocol, ControlCode code, uint8_t identifier, ByteSpan data) {
  data = data.first(std::min(data.size(), kPppoeMru - PppPacket::kHeaderSize));
  ByteWriter header;
  header.BigU16(static_cast<uint16_t>(protocol)).Write(code).U8(identifier);
  header.BigU16(static_cast<uint16_t>(PppPacket::kHeaderSize + data.size()));

  SecretBytes payload(header.bytes().begin(), header.bytes().end());
  payload.insert(payload.end(), data.begin(), data.end());
  return !EFI_ERROR(link_.SendPpp(payload));
}

bool PPP_ROOT::SendRequest(PppProtocol protocol, ControlCode code, ByteSpan data) {
  return Send(protocol, code, ++PppIdentifier, data);
}

bool PPP_ROOT::Answer(const PppPacket& packet, ControlCode code, ByteSpan data) {
  return Send(packet.protocol, code, packet.identifier(), data);
}

bool PPP_ROOT::LCP_Send_Terminate_Ack(const PppPacket& packet) {
  return Answer(packet, ControlCode::kTerminateAck, packet.data());
}

bool PPP_ROOT::LCP_Send_Code_Reject(const PppPacket& packet) {
  return Answer(packet, ControlCode::kCodeReject, packet.bytes);
}

// Nothing is known of a foreign protocol's lengths, so the payload goes back as it came.
void PPP_ROOT::LCP_Send_Protocol_Reject(ByteSpan payload) {
  ByteReader in(payload);
  in.Skip(sizeof(PppProtocol) + sizeof(ControlCode));
  Send(PppProtocol::kLcp, ControlCode::kProtocolReject, in.U8(), payload);
}
