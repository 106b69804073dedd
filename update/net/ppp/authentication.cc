// The login, by PAP (RFC 1334) or by CHAP with MD5 (RFC 1994), as the peer chooses.

#include <bearssl.h>

#include "platform/debug.h"
#include "update/net/ppp/ppp.h"

namespace {

constexpr ControlCode kPapRequest{1};
constexpr ControlCode kPapAck{2};
constexpr ControlCode kPapNak{3};
constexpr size_t kMaxPapFieldSize = 32;

constexpr ControlCode kChapChallenge{1};
constexpr ControlCode kChapResponse{2};
constexpr ControlCode kChapSuccess{3};
constexpr ControlCode kChapFailure{4};

std::array<uint8_t, br_md5_SIZE> Md5Digest(std::initializer_list<ByteSpan> pieces) {
  br_md5_context context;
  br_md5_init(&context);
  for (const ByteSpan piece : pieces) br_md5_update(&context, piece.data(), piece.size());
  std::array<uint8_t, br_md5_SIZE> digest;
  br_md5_out(&context, digest.data());
  Wipe(AsWritableBytes(context));  // Its buffer holds the password.
  return digest;
}

}  // namespace

bool PPP_ROOT::PAP_Send_Authentication() {
  DebugPrint("PAP Send Authentication\n");
  SecretBytes data;
  for (const SecretBytes* field : {&name_, &password_}) {
    if (field->size() > kMaxPapFieldSize) return false;
    data.push_back(static_cast<uint8_t>(field->size()));
    data.insert(data.end(), field->begin(), field->end());
  }
  return SendRequest(PppProtocol::kPap, kPapRequest, data);
}

void PPP_ROOT::PPP_PAP_Interpret(const PppPacket& packet) {
  DebugPrint("PPP_PAP_Interpret\n");
  if (packet.code() == kPapAck) AcceptLogin();
  if (packet.code() == kPapNak) login = Login::kRefused;
}

void PPP_ROOT::PPP_CHAP_Interpret(const PppPacket& packet) {
  DebugPrint("PPP_CHAP_Interpret\n");
  if (LCPCurrentState != PppState::kOpened) return;
  if (packet.code() == kChapChallenge) CHAP_Send_Response(packet);
  if (packet.code() == kChapSuccess) AcceptLogin();
  if (packet.code() == kChapFailure) login = Login::kRefused;
}

void PPP_ROOT::CHAP_Send_Response(const PppPacket& challenge) {
  ByteReader in(challenge.data());
  const ByteSpan value = in.Bytes(in.U8());
  if (!in.ok()) return;
  DebugPrint("CHAPService->PasswordLength = %d\nNamePacket->ValueLength = %d\n", password_.size(),
             value.size());
  const auto digest = Md5Digest({AsBytes(challenge.identifier()), password_, value});
  Answer(challenge, kChapResponse, ByteWriter().U8(br_md5_SIZE).Bytes(digest).Bytes(name_).bytes());
}

// IPCP must take packets from this very moment: the peer's request may be right behind.
void PPP_ROOT::AcceptLogin() {
  if (login != Login::kPending) return;  // A peer may challenge again while the session is up.
  DebugPrint("Authentication Success\nIPCP CurrentState set to REQ_SENT\n");
  login = Login::kAccepted;
  IPCPCurrentState = PppState::kRequestSent;
}
