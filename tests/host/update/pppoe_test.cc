// PPPoE discovery and PPP, against a peer that the tests play frame by frame.

#include <gmock/gmock.h>

#include "platform/format.h"
#include "platform/text.h"
#include "tests/host/firmware/firmware.h"
#include "update/net/ppp/pppoe_client.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

constexpr EthernetAddress kUs = {2, 0, 0, 0, 0, 1};
constexpr EthernetAddress kPeer = {2, 0, 0, 0, 0, 2};
constexpr EthernetAddress kStranger = {2, 0, 0, 0, 0, 3};
constexpr uint16_t kSession = 0x1234;

const std::string kService = "0101000442494f53";
const std::string kOffer = kService + "010200024143" + "0103000401000000";
const std::string kConfirmation = kService + "0103000402000000";

std::vector<uint8_t> FromHex(std::string hex) {
  std::erase(hex, ' ');
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < hex.size(); i += 2) bytes.push_back(*ParseUnsigned(hex.substr(i, 2), 16));
  return bytes;
}

std::string Packed(std::string hex) {
  std::erase(hex, ' ');
  return hex;
}

class Pppoe : public testing::Test, protected PppoeWire {
 protected:
  EFI_STATUS PPPOE_Send_Frame(const PppoeFrame& frame) override {
    std::string& hex = sent_.emplace_back();
    if (frame.code != PppoeCode::kSessionData) hex = Format("%02x:", frame.code);
    for (const uint8_t byte : frame.payload) hex += Format("%02x", byte);
    return EFI_SUCCESS;
  }
  void OnSessionStarted() override {}

  // These give what the client sent in answer, as hexadecimal payloads.
  std::vector<std::string> Sent() { return std::exchange(sent_, {}); }
  std::vector<std::string> Receive(PppoeCode code, uint16_t session, const std::string& hex,
                                   EthernetAddress from = kPeer) {
    const std::vector<uint8_t> payload = FromHex(hex);
    const PppoeFrame frame = {
        kUs,  from,    code == PppoeCode::kSessionData ? kPppoeSessionType : kPppoeDiscoveryType,
        code, session, payload};
    Sent();
    client_.Receive_PPPOE_Frame(frame, ByteSpan(frame.PPPOEBuildFrame()).subspan(14));
    return Sent();
  }
  std::vector<std::string> Ppp(const std::string& hex) {
    return Receive(PppoeCode::kSessionData, kSession, hex);
  }

  void Discover() {
    client_.StartDiscovery();
    Receive(PppoeCode::kOffer, 0, kOffer);
    Receive(PppoeCode::kConfirmation, kSession, kConfirmation);
    ASSERT_EQ(client_.state(), PppoeClient::SESSION);
  }
  void OpenLink(const std::string& request = "c021 01 01 0004") {
    Discover();
    Ppp(request);
    Ppp("c021 02 01 0004");
    ASSERT_EQ(ppp().LCPCurrentState, PppState::kOpened);
  }
  PPP_ROOT& ppp() { return client_.ppp(); }

  std::vector<std::string> sent_;
  PppoeClient client_{*this, kUs, {"me", "secret"}};
};

TEST_F(Pppoe, RefusedOffersDoNotKeepDiscoveryAlive) {
  client_.StartDiscovery();
  EXPECT_THAT(Sent(), ElementsAre("09:" + kService + "0103000401000000"));
  const std::string refused[] = {
      "01010000 010200024143 0103000401000000",             // Another service
      kService + "0103000402000000",                        // No concentrator name
      kService + "010200024143 010300080300000000000000",   // A long Host-Uniq
      kService + "010200024143 0103000404000000 02030000",  // An error tag
      kService + "010200024143 0103000405000000 00000001ff",
      kService + "0102ffff",
  };
  for (const std::string& offer : refused) {
    EXPECT_FALSE(client_.failed());
    EXPECT_THAT(Receive(PppoeCode::kOffer, 0, offer), IsEmpty()) << offer;
    client_.PPPOETimerNotify();
  }
  EXPECT_TRUE(client_.failed());
}

TEST_F(Pppoe, OnlyTheChosenConcentratorSetsAndEndsTheSession) {
  client_.StartDiscovery();
  const std::string long_cookie = "01040064" + std::string(200, 'c');
  EXPECT_THAT(Receive(PppoeCode::kOffer, 0, kOffer + long_cookie),
              ElementsAre("19:" + kConfirmation + long_cookie));
  Receive(PppoeCode::kConfirmation, 0x6666, kConfirmation, kStranger);
  Receive(PppoeCode::kConfirmation, kSession, kConfirmation);
  EXPECT_EQ(client_.SessionData().session_id, 0x3412);

  EXPECT_THAT(Receive(PppoeCode::kSessionData, kSession, "c021 01 01 0004", kStranger), IsEmpty());
  Receive(PppoeCode::kTermination, kSession, "", kStranger);
  EXPECT_FALSE(client_.failed());
  Receive(PppoeCode::kTermination, kSession, "");
  EXPECT_TRUE(client_.failed());
}

TEST_F(Pppoe, AnswersWellFormedPacketsAndDropsTheRest) {
  Discover();
  const std::pair<const char*, const char*> cases[] = {
      {"c021 01 07 0008 0104 05d4 ffff", "c021 02 07 0008 0104 05d4"},
      {"c021 01 07 000a 0304 c227 2002", "c021 03 07 0008 0304 c023"},
      {"c021 01 07 000a 0404 c025 2002", "c021 04 07 000a 0404 c025 2002"},
      {"c021 0a 07 0008 11223344", "c021 07 07 000c 0a070008 11223344"},
      {"8057 01 07 ffff aa", "c021 08 07 000b 8057 0107ffff aa"},
      {"c021 01 07 0100 0104 05d4", nullptr},  // Longer than its frame
      {"c021 01 07 0003", nullptr},
      {"c021 01 07 0006 2000", nullptr},  // An option of length 0
      {"c021 01 07 0006 0502", nullptr},  // A magic number without its value
      {"c021 09 07 0006 1122", nullptr},  // An echo request without a magic number
      {"0021 45", nullptr},
  };
  for (const auto& [packet, answer] : cases) {
    EXPECT_EQ(Ppp(packet), answer ? std::vector{Packed(answer)} : std::vector<std::string>())
        << packet;
  }
}

TEST_F(Pppoe, AnswersAChapChallengeWithItsDigest) {
  OpenLink("c021 01 01 0009 0305 c223 05");
  EXPECT_THAT(Ppp("c223 01 2a 0007 09 0102"), IsEmpty());
  EXPECT_THAT(Ppp("c223 01 2a 0009 03 010203 41"),
              ElementsAre(Packed("c223 02 2a 0017 10 58e55a07002cfe8e79e26a407cdff470 6d65")));
  Ppp("c223 03 2a 0004");
  EXPECT_THAT(Ppp("8021 01 01 0004"), ElementsAre("802102010004"));
  EXPECT_EQ(ppp().login, PPP_ROOT::Login::kAccepted);
}

TEST_F(Pppoe, ThePapPasswordIsNeverLoggedEvenWhenThePeerQuotesIt) {
  OpenLink("c021 01 01 0008 0304 c023");
  ppp().PAP_Send_Authentication();
  const std::string request = Packed("c023 01 01 000e 026d65 06736563726574");
  EXPECT_THAT(Sent(), ElementsAre(request));
  Ppp("c021 08 02 0014" + request);
  Ppp("c023 03 01 0004");
  EXPECT_EQ(ppp().login, PPP_ROOT::Login::kRefused);
  EXPECT_THAT(sim::state().debug_log, Not(HasSubstr("73 65 63")));
}

TEST_F(Pppoe, TheAddressComesOnlyFromANak) {
  OpenLink();
  EXPECT_THAT(Ppp("8021 01 05 000a 0306 0a000001"), ElementsAre(StartsWith("802102")));
  EXPECT_THAT(Ppp("8021 04 01 000a 8306 00000000"),
              ElementsAre(Packed("8021 01 01 0010 0306 00000000 8106 00000000")));
  EXPECT_THAT(Ppp("8021 03 01 0008 0304 0a01"), IsEmpty());
  EXPECT_THAT(Ppp("8021 03 01 0010 0306 0a010203 8106 0a000035"),
              ElementsAre(Packed("8021 01 02 0010 0306 0a010203 8106 0a000035")));
  Ppp("8021 02 02 0004");
  EXPECT_EQ(ppp().IPCPCurrentState, PppState::kOpened);
  EXPECT_THAT(ppp().Address, ElementsAre(10, 1, 2, 3));
}

TEST_F(Pppoe, APeerThatGivesNoAddressFailsTheConnection) {
  OpenLink();
  Ppp("8021 04 01 000a 0306 00000000");
  client_.PPPOETimerNotify();
  EXPECT_TRUE(client_.failed());
}

}  // namespace
