// Whatever is pressed and clicked, the setup keeps a focus, a true picture and its memory intact.

#include <random>

#include "app/items/navigation.h"
#include "engine/state.h"
#include "tests/host/app/setup_rig.h"

namespace {

class Monkey : public SetupTest, public testing::WithParamInterface<unsigned> {};

TEST_P(Monkey, CannotBreakIt) {
  constexpr int kSteps = 400;
  constexpr uint16_t kScanCodes[] = {SCAN_UP,     SCAN_DOWN, SCAN_DOWN,      SCAN_DOWN, SCAN_LEFT,
                                     SCAN_RIGHT,  SCAN_END,  SCAN_PAGE_DOWN, SCAN_ESC,  SCAN_F1,
                                     SCAN_F2,     SCAN_F5,   SCAN_F10,       SCAN_F3,   SCAN_F4,
                                     SCAN_DELETE, SCAN_F9};
  constexpr std::u16string_view kCharacters = u"\r\r\r\r\t\b+-19a";
  std::mt19937 random(GetParam());
  const auto below = [&](size_t limit) { return static_cast<int>(random() % limit); };

  AddBootOption(1, u"Disk");
  AddBootOption(2, u"Stick");
  Enter();
  for (int step = 0; step < kSteps; ++step) {
    const int kind = below(10);
    if (kind < 4) Press(kScanCodes[below(std::size(kScanCodes))]);
    if (kind >= 4 && kind < 8) Type(kCharacters.substr(below(kCharacters.size()), 1));
    if (kind >= 8) rig().Click(below(840), 80 + below(540));
    if (rig().finished()) {
      ResetPendingFlag = false;
      Enter();
    }
    ASSERT_NE(FocusedItem(), nullptr) << "at step " << step << testing::PrintToString(Texts());
  }
  rig().RunFor(500);
  EXPECT_TRUE(rig().MatchesFullRepaint());
}

INSTANTIATE_TEST_SUITE_P(, Monkey, testing::Values(1, 2, 3));

}  // namespace
