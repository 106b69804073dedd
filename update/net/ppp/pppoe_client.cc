#include "update/net/ppp/pppoe_client.h"

#include <algorithm>

#include "platform/debug.h"

namespace {

constexpr std::string_view kServiceName = "BIOS";
constexpr uint32_t kMaxRetries = 5;

bool IsOurService(ByteSpan name) { return SameBytes(name, BytesOf(kServiceName)); }

}  // namespace

void PppoeClient::StartDiscovery() {
  DebugPrint("PPPOE Discovery Phase\n");
  state_ = PADI_SENT;
  failed_ = false;
  retry_count_ = 0;
  peer_address_ = kBroadcastAddress;
  session_id_ = 0;
  PPPOESendPADI();
}

void PppoeClient::PPPOETimerNotify() {
  if (state_ == PADI_SENT) return Retry("PADI", &PppoeClient::PPPOESendPADI);
  if (state_ == PADR_SENT) return Retry("PADR", &PppoeClient::PPPOESendPADR);
  if (HasEnded(ppp_.LCPCurrentState) || HasEnded(ppp_.IPCPCurrentState)) failed_ = true;
}

void PppoeClient::Retry(const char* name, void (PppoeClient::*send)()) {
  DebugPrint("PPPOE Debug Message:Timing State %a\n", name);
  if (retry_count_++ < kMaxRetries) {
    DebugPrint("PPPOE Debug Message:sending %a\n", name);
    (this->*send)();
  } else {
    DebugPrint("PPPOE Debug Message:%a retries exceeded\n", name);
    GiveUp();
  }
}

void PppoeClient::GiveUp() {
  failed_ = true;
  PPPOETerminate();
}

void PppoeClient::PPPOETerminate() {
  DebugPrint("PPPOETerminate\n");
  if (state_ == IDLE) return DebugPrint("PPPOE Current State is IDLE\n");
  if (state_ == SESSION) PPPOESendPADT();
  state_ = IDLE;
  DebugPrint("PPPOEState set to IDLE\n");
}

VornPppoeData PppoeClient::SessionData() const {
  return {
      .up = true,
      .ClientAddress = own_address_,
      .ServerAddress = peer_address_,
      .ether_type = kPppoeSessionType,
      .version_and_type = kPppoeVersionAndType,
      .session_id = __builtin_bswap16(session_id_),
      .ppp_protocol = kPppIpv4,
  };
}

// Sending

EFI_STATUS PppoeClient::Send(PppoeCode code, ByteSpan payload) {
  const uint16_t type = code == PppoeCode::kSessionData ? kPppoeSessionType : kPppoeDiscoveryType;
  const PppoeFrame frame = {peer_address_, own_address_, type, code, session_id_, payload};
  frame.Log("PPPOE_Send_Frame");
  return wire_.PPPOE_Send_Frame(frame);
}

EFI_STATUS PppoeClient::SendPpp(ByteSpan payload) { return Send(PppoeCode::kSessionData, payload); }

void PppoeClient::SendWithTags(PppoeCode code, ByteSpan cookie) {
  ByteWriter tags;
  PPPOEAddTag(tags, PppoeTag::kServiceName, BytesOf(kServiceName));
  PPPOEAddTag(tags, PppoeTag::kHostUniq, AsBytes(++PPPOEHostUniq));
  if (!cookie.empty()) PPPOEAddTag(tags, PppoeTag::kCookie, cookie);
  Send(code, tags.bytes());
}

void PppoeClient::PPPOESendPADI() {
  DebugPrint("PPPOE PADI\n");
  SendWithTags(PppoeCode::kInitiation, {});
}

void PppoeClient::PPPOESendPADR() {
  DebugPrint("PPPOE PADR\n");
  SendWithTags(PppoeCode::kRequest, cookie_);
}

void PppoeClient::PPPOESendPADT() {
  DebugPrint("PPPOE PADT\n");
  Send(PppoeCode::kTermination, {});
}

// Receiving

void PppoeClient::Receive_PPPOE_Frame(PppoeFrame frame, ByteSpan bytes) {
  if (!frame.PPPOECheckFrame(bytes)) return DebugPrint("Packet is Invalid\n");
  frame.Log("Receive_PPPOE_Frame");
  if (frame.ether_type == kPppoeDiscoveryType) {
    PPPOEReceiveDiscovery(frame);
  } else {
    PPPOEReceiveSession(frame);
  }
}

void PppoeClient::PPPOEReceiveDiscovery(const PppoeFrame& frame) {
  const std::optional<PppoeTags> tags = PppoeTags::Parse(frame.payload);
  if (!tags) return DebugPrint("Tags is Invalid\n");
  switch (frame.code) {
    case PppoeCode::kOffer:
      if (IsExpected(frame, PADI_SENT)) PPPOEReceivePADO(frame, *tags);
      return;
    case PppoeCode::kConfirmation:
      if (IsExpected(frame, PADR_SENT)) PPPOEReceivePADS(frame, *tags);
      return;
    case PppoeCode::kTermination:
      if (IsExpected(frame, SESSION)) PPPOEReceivePADT(frame);
      return;
    default:
      DebugPrint("PPPOE Debug Message: unkown packet code 0x%x\n", frame.code);
  }
}

bool PppoeClient::IsExpected(const PppoeFrame& frame, State state) const {
  if (frame.destination == kBroadcastAddress) {
    DebugPrint("%a Destion is broadcast address\n", state == SESSION ? "PADT" : "PADO");
  } else if (state_ != state) {
    DebugPrint("State Error: %d\n", state_);
  } else if (state != PADI_SENT && frame.source != peer_address_) {
    // Else any station on the wire could set or end the session.
    DebugPrint("Packet not from expected server\n");
  } else {
    return true;
  }
  return false;
}

bool PppoeClient::AnswersOurLast(const PppoeTags& tags) const {
  if (!tags.host_uniq) {
    DebugPrint("HaveHostUniq = 0\n");
  } else if (tags.host_uniq->size() != sizeof PPPOEHostUniq) {
    DebugPrint("Host-Uniq tag has wrong length: %x\n", tags.host_uniq->size());
  } else if (LoadUnsigned(*tags.host_uniq) != PPPOEHostUniq) {
    DebugPrint("HostUniq = %x PPPOEService->PPPOEHostUniq = %x\n", LoadUnsigned(*tags.host_uniq),
               PPPOEHostUniq);
  } else {
    return true;
  }
  return false;
}

void PppoeClient::PPPOEReceivePADO(const PppoeFrame& frame, const PppoeTags& tags) {
  DebugPrint("PPPOE Receive PADO\n");
  if (frame.session_id != 0) return DebugPrint("PADO with nonzero session id\n");
  if (!AnswersOurLast(tags)) return;
  if (!tags.concentrator_name) return DebugPrint("ACName == NULL\n");
  if (tags.error) return DebugPrint("ERROR Type\n");
  if (std::ranges::none_of(tags.service_names, IsOurService)) {
    return DebugPrint("CheckPassFlag = 0\n");
  }

  cookie_.assign(tags.cookie.begin(), tags.cookie.end());
  peer_address_ = frame.source;
  state_ = PADR_SENT;
  retry_count_ = 0;
  PPPOESendPADR();
}

void PppoeClient::PPPOEReceivePADS(const PppoeFrame& frame, const PppoeTags& tags) {
  DebugPrint("PPPOE Receive PADS\n");
  if (tags.service_names.size() > 1) DebugPrint("more than one service name received\n");
  if (tags.service_names.empty() || !AnswersOurLast(tags)) return;
  if (tags.error) return DebugPrint("ErrorType: %a\n", tags.error);

  session_id_ = frame.session_id;
  state_ = SESSION;
  if (!IsOurService(tags.service_names.back())) return GiveUp();
  wire_.OnSessionStarted();
  ppp_.LinkUp();
}

void PppoeClient::PPPOEReceivePADT(const PppoeFrame& frame) {
  if (frame.session_id == 0) return DebugPrint("PADT with 0 session id\n");
  DebugPrint("PPPOEReceivePADT\n");
  if (frame.session_id != session_id_) return;
  state_ = TERMINATED;
  failed_ = true;
}

void PppoeClient::PPPOEReceiveSession(const PppoeFrame& frame) {
  if (frame.code != PppoeCode::kSessionData) {
    return DebugPrint("Session stage packet with non-0 code\n");
  }
  if (state_ != SESSION || frame.session_id != session_id_) {
    return DebugPrint("Session id is no match\n");
  }
  if (frame.source != peer_address_) return DebugPrint("Packet not from expected server\n");
  if (frame.destination != own_address_) return DebugPrint("Packet is not directly for us\n");
  ppp_.PPP_Interpret(frame.payload);
}
