// A whole PPPoE and PPP conversation. Each part is a Step and the bytes that go with it.

#include "tests/fuzz/fuzz.h"
#include "update/net/ppp/pppoe_client.h"

namespace {

using namespace std::string_view_literals;

constexpr EthernetAddress kUs = {2, 0, 0, 0, 0, 1};
constexpr EthernetAddress kPeer = {2, 0, 0, 0, 0, 2};
constexpr uint16_t kSession = 0x1234;
constexpr size_t kEthernetHeaderSize = 14;
constexpr size_t kMaxFrameSize = 1514;

enum Step : uint8_t {
  // What the peer sends: a payload in a good frame, or all that follows the Ethernet header.
  kOffer,
  kConfirmation,
  kPpp,
  kRawDiscovery,
  kRawSession,
  kStranger,
  // What the client's owner does.
  kTick,
  kRequestLink,
  kLogIn,
  kRequestAddress,
  kStepCount,
};

class Conversation final : PppoeWire {
 public:
  Conversation() { client_.StartDiscovery(); }
  ~Conversation() { client_.PPPOETerminate(); }

  void Take(Step step, ByteSpan bytes) {
    const bool in_session = client_.state() == PppoeClient::SESSION;
    if (step == kOffer) Receive({kUs, kPeer, kPppoeDiscoveryType, PppoeCode::kOffer, 0, bytes});
    if (step == kConfirmation)
      Receive({kUs, kPeer, kPppoeDiscoveryType, PppoeCode::kConfirmation, kSession, bytes});
    if (step == kPpp)
      Receive({kUs, kPeer, kPppoeSessionType, PppoeCode::kSessionData, kSession, bytes});
    if (step == kRawDiscovery)
      client_.Receive_PPPOE_Frame({kUs, kPeer, kPppoeDiscoveryType}, bytes);
    if (step == kRawSession) client_.Receive_PPPOE_Frame({kUs, kPeer, kPppoeSessionType}, bytes);
    if (step == kStranger)
      client_.Receive_PPPOE_Frame({kBroadcastAddress, {}, kPppoeDiscoveryType}, bytes);
    if (step == kTick) client_.PPPOETimerNotify();
    if (step == kRequestLink && in_session) client_.ppp().LCP_Send_Config_Req();
    if (step == kLogIn && in_session) client_.ppp().PAP_Send_Authentication();
    if (step == kRequestAddress && in_session) client_.ppp().NCP_IP_Send_Config_Req();
  }

 private:
  void Receive(const PppoeFrame& frame) {
    client_.Receive_PPPOE_Frame(frame,
                                ByteSpan(frame.PPPOEBuildFrame()).subspan(kEthernetHeaderSize));
  }
  EFI_STATUS PPPOE_Send_Frame(const PppoeFrame& frame) override {
    fuzz::Require(frame.PPPOEBuildFrame().size() <= kMaxFrameSize, "an answer fits its frame");
    return EFI_SUCCESS;
  }
  void OnSessionStarted() override {}

  PppoeClient client_{*this, kUs, {"me", "secret"}};
};

fuzz::Bytes Part(Step step, std::string_view bytes = {}) {
  return ByteWriter().U8(step).Bytes(BytesOf(bytes)).Take();
}

fuzz::Bytes Dialogue(std::string_view link_request, const fuzz::Bytes& login,
                     std::string_view verdict) {
  return fuzz::Join({
      Part(kOffer, "\1\1\0\4BIOS\1\2\0\2AC\1\3\0\4\1\0\0\0\1\4\0\2ck"sv),
      Part(kConfirmation, "\1\1\0\4BIOS\1\3\0\4\2\0\0\0"sv),
      Part(kRequestLink),
      Part(kPpp, link_request),
      Part(kPpp, "\xC0\x21\2\1\0\4"sv),
      login,
      Part(kPpp, verdict),
      Part(kPpp, "\x80\x21\1\5\0\x0A\3\6\x0A\0\0\1"sv),
      Part(kRequestAddress),
      Part(kPpp, "\x80\x21\3\1\0\x10\3\6\x0A\1\2\3\x81\6\x0A\0\0\x35"sv),
      Part(kPpp, "\x80\x21\2\2\0\4"sv),
      Part(kTick),
      Part(kRawDiscovery, "\x11\xA7\x12\x34\0\0"sv),
  });
}

}  // namespace

std::vector<fuzz::Bytes> fuzz::Seeds() {
  return {
      Dialogue("\xC0\x21\1\1\0\x0C\3\4\xC0\x23\1\4\5\xD4"sv, Part(kLogIn), "\xC0\x23\2\1\0\4"sv),
      Dialogue("\xC0\x21\1\1\0\x0F\3\5\xC2\x23\5\5\6\1\2\3\4"sv,
               Part(kPpp, "\xC2\x23\1\7\0\x09\3\1\2\3A"sv), "\xC2\x23\3\7\0\4"sv)};
}

void fuzz::Run(ByteSpan input) {
  Conversation conversation;
  for (const Bytes& part : Split(input)) {
    ByteReader in(part);
    const auto step = static_cast<Step>(in.U8() % kStepCount);
    conversation.Take(step, in.Rest());
  }
}
