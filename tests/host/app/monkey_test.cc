// Whatever is pressed and clicked, the setup keeps a focus, a true picture and its memory intact.

#include <cstdlib>
#include <random>

#include "app/items/navigation.h"
#include "core/state.h"
#include "tests/host/app/setup_rig.h"

namespace {

// The parameter seeds the random numbers, so a failing seed can be run again with the same
// sequence.
class Monkey : public SetupTest, public testing::WithParamInterface<unsigned> {};

// A short stretch by default; VORN_MONKEY_STEPS asks for a long one.
int StepCount() {
  const char* steps = std::getenv("VORN_MONKEY_STEPS");
  return steps ? std::atoi(steps) : 400;
}

TEST_P(Monkey, CannotBreakIt) {
  const int steps = StepCount();
  // Repeated entries are weights: Down makes up 3 of the 17 keys, and Enter 4 of the 11 characters
  // below. That drives the run deeper into pages and dialogs.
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
  const auto somewhere = [&] { return std::pair{below(1024), below(768)}; };
  for (int step = 0; step < steps; ++step) {
    // Of 20 equal chances, 8 press a key, 7 type a character and 2 click, while a drag, a turn of
    // the wheel and a double click get one each.
    const int kind = below(20);
    if (kind < 8) Press(kScanCodes[below(std::size(kScanCodes))]);
    if (kind >= 8 && kind < 15) Type(kCharacters.substr(below(kCharacters.size()), 1));
    if (kind == 15 || kind == 16) rig().Click(below(840), 80 + below(540));
    if (kind == 17) {
      const auto [from_x, from_y] = somewhere();
      const auto [to_x, to_y] = somewhere();
      rig().Drag(from_x, from_y, to_x, to_y);
    }
    if (kind == 18) rig().Wheel(below(7) - 3);
    if (kind == 19) rig().DoubleClick(below(1024), below(768));
    if (rig().finished()) {
      // The flag outlasts a run, so it is cleared before setup is entered as if after a fresh
      // start.
      ResetPendingFlag = false;
      Enter();
    }
    ASSERT_NE(FocusedItem(), nullptr) << "at step " << step << testing::PrintToString(Texts());
  }
  // Gives timed drawing a moment to settle before the picture is compared with a full repaint.
  rig().RunFor(500);
  EXPECT_TRUE(rig().MatchesFullRepaint());
}

INSTANTIATE_TEST_SUITE_P(, Monkey, testing::Values(1, 2, 3));

}  // namespace
