/*
 * Exercises the LUMO mode page, which F7 opens and closes over the normal setup, through simulated
 * keys and pointer. The page works on a copy of some settings, such as the boot order and tuning
 * profile: it takes them up when opened and hands them back when left or saved. Many tests
 * therefore press F7 to leave, look at or change the cached variables, and press F7 again to see
 * what the page makes of them.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/board/tuning_profile.h"
#include "board/services/services.h"
#include "core/boot/order.h"
#include "core/variables/cache.h"
#include "platform/firmware.h"
#include "platform/protocols/board_readings.h"
#include "platform/uefi/image.h"
#include "tests/host/app/setup_rig.h"
#include "tests/host/firmware/firmware.h"

namespace {

using Order = std::vector<uint16_t>;

class LumoMode : public SetupTest {
 protected:
  // Alpha, Beta and Gamma are the listed options 1, 3 and 4. The hidden 2 sits between them in the
  // order and the inactive 5 at its end, so an edit that disturbs unlisted options shows.
  void Open() {
    AddBootOption(1, u"Alpha");
    AddBootOption(2, u"Recovery", LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN);
    AddBootOption(3, u"Beta");
    AddBootOption(4, u"Gamma");
    AddBootOption(5, u"Unused", 0);
    Enter();
    Press(SCAN_F7);
  }

  void DragRow(const std::string& row, const std::string& onto) {
    const gfx::IRect from = Find(row)->view()->GetScreenRect();
    const gfx::IRect to = Find(onto)->view()->GetScreenRect();
    rig().Drag(from.left + 100, from.top + 20, to.left + 100, to.top + 20);
  }

  // Bounded to 30 steps, so a control that Tab can't reach fails the test and doesn't hang it.
  void TabTo(const std::string& text) {
    for (int step = 0; step < 30 && Focused() != text; ++step) Type(u"\t");
    ASSERT_EQ(Focused(), text);
  }

  static Order ActiveOrder() {
    // A copy, so cutting off the inactive fifth option leaves the cache alone.
    Order order = CachedBootOrder();
    order.resize(4);
    return order;
  }
};

TEST_F(LumoMode, AnEditedOrderFillsOnlyThePlacesOfTheListedOptions) {
  Open();
  EXPECT_FALSE(Shows("Recovery") || Shows("Unused"));
  DragRow("Gamma", "Alpha");
  // The rows now read 4, 3, 1. They fill places one, three and four of the order, while 2 keeps
  // the second place and 5 the last: 4, 2, 3, 1, 5.
  DragRow("Beta", "Alpha");
  Press(SCAN_F10);
  Activate("Ok");
  EXPECT_EQ(ReadStoredBootOrder(), (Order{4, 2, 3, 1, 5}));
}

TEST_F(LumoMode, AStoredOrderDoesNotComeBackOverLaterEdits) {
  Open();
  DragRow("Beta", "Alpha");
  Press(SCAN_F7);
  EXPECT_EQ(ActiveOrder(), (Order{3, 2, 1, 4}));
  // Takes the edit back outside the page. On its next opening the page must read the order afresh,
  // or F10 would bring 3, 2, 1, 4 back.
  Press(SCAN_F2);
  Activate("Ok");
  Press(SCAN_F7);
  EXPECT_LT(Find("Alpha")->view()->GetY(), Find("Beta")->view()->GetY());
  Press(SCAN_F10);
  EXPECT_EQ(ActiveOrder(), (Order{1, 2, 3, 4}));
}

TEST_F(LumoMode, TheArrowsGoRoundTheProfilesAndLeavingStoresTheChoice) {
  Open();
  // The page opens with the focus on an arrow, so Enter alone moves on. Four presses go once round
  // the three profiles and one further.
  for (const char* name : {"Power Saving", "VORN Optimal", "Normal", "Power Saving"}) {
    Type(u"\r");
    EXPECT_TRUE(Shows(name)) << name;
  }
  // Until the page is left, the choice is only shown.
  EXPECT_EQ(GetTuningProfile(), TuningProfile::kNormal);
  Press(SCAN_F7);
  EXPECT_EQ(FindCachedVariable<OverclockSettings>()->power_saving, 1);

  // Undoing it is no change by hand.
  Press(SCAN_F2);
  Activate("Ok");
  Press(SCAN_F7);
  EXPECT_TRUE(Shows("Normal"));

  Press(SCAN_F7);
  // A tuning value changed outside the page fits none of the profiles, hence Customized.
  FindCachedVariable<OverclockSettings>()->auto_tuning = 1;
  Press(SCAN_F7);
  EXPECT_TRUE(Shows("Customized"));
}

TEST_F(LumoMode, AMemoryProfileIsAChangeLikeAnyOther) {
  board::InstallMemoryProfiles();
  Open();
  Click("Disabled");
  Press(SCAN_HOME);
  Type(u"\r");
  EXPECT_TRUE(Shows("Profile#1") && Shows("DDR4-3200"));
  Press(SCAN_F10);
  // The profile also sets the memory frequency, and the review has to list that change as well.
  EXPECT_TRUE(Shows("Memory Frequency [Auto]->[DDR4-3200MHz]"));
  Press(SCAN_ESC);
  Press(SCAN_F5);
  Activate("Ok");
  EXPECT_FALSE(Shows("Profile#1") || Shows("DDR4-3200"));
}

TEST_F(LumoMode, AProfileIndexBeyondTheOptionsIsDisabled) {
  // The board offers a second profile but reports 7 as the chosen index, which is past the end of
  // the options.
  BOARD_INFO_PROTOCOL board = {[]() -> uint8_t { return BOARD_INFO_PROTOCOL::kProfile2; }, nullptr,
                               [](uint8_t* index) { *index = 7; }, u"Fast"};
  InstallProtocol(&board);
  Open();
  EXPECT_FALSE(Shows("Profile#2") || Shows("Fast"));
}

TEST_F(LumoMode, SensorsAreFollowedOnlyWhileThePageIsInSight) {
  // Static, because the protocol takes plain function pointers and a lambda that captures can't
  // become one.
  static int32_t reading = 1200;
  static int reads = 0;
  const auto read = [](Sensor) { return reading; };
  HARDWARE_MONITOR_PROTOCOL monitor = {read, read, [](Sensor) { return ++reads, reading; }};
  InstallProtocol(&monitor);
  Open();
  EXPECT_TRUE(Shows("1200 RPM"));
  reading = 700;
  rig().RunFor(2000);
  // One raw value serves all three kinds: 700 is read as RPM, as tenths of a degree and as
  // millivolts.
  EXPECT_TRUE(Shows("700 RPM") && Shows("70°C") && Shows("0.700 V"));
  Press(SCAN_F7);
  reads = 0;
  rig().RunFor(2000);
  EXPECT_EQ(reads, 0);
}

TEST_F(LumoMode, TheKeysReachEveryControl) {
  Open();
  for (const bool by_tab : {true, false}) {
    std::set<std::string> reached;
    // Focus goes round, so 30 steps are meant to pass each control whatever the start.
    for (int step = 0; step < 30; ++step) {
      by_tab ? Type(u"\t") : Press(SCAN_DOWN);
      reached.insert(Focused());
    }
    for (const char* control :
         {"Aerix Control", "Normal", "Switch all", "Alpha", "Boot Menu(F8)"}) {
      EXPECT_TRUE(reached.contains(control)) << control << (by_tab ? " by Tab" : " by arrow");
    }
    EXPECT_TRUE(by_tab || reached.contains("English"));  // Tab takes the header as one stop.
    EXPECT_TRUE(reached.contains("Default(F5)") || reached.contains("Search on FAQ"));
  }
}

TEST_F(LumoMode, SwitchAllGivesTheBootListTheTuningCardsRoom) {
  Open();
  const int top = Find("Alpha")->view()->GetScreenY();
  TabTo("Switch all");
  Type(u"\r");
  EXPECT_FALSE(Shows("LUMO System Tuning"));
  // The list moves up by the 230 pixels that the tuning card took. The focus stays on the button,
  // so a second Enter brings the card back.
  EXPECT_EQ(Find("Alpha")->view()->GetScreenY(), top - 230);
  EXPECT_TRUE(rig().MatchesFullRepaint());
  Type(u"\r");
  EXPECT_TRUE(Shows("LUMO System Tuning"));
}

TEST_F(LumoMode, ALongBootListScrollsByItsBar) {
  for (uint16_t number = 10; number < 18; ++number) AddBootOption(number, u"Disk");
  Open();
  const CView* row = Find("Disk")->view();
  const gfx::IRect list = row->GetParent()->GetParent()->GetScreenRect();
  const int thumb_x = list.right - 8;
  // The bar runs in the strip to the right of the rows. The check below makes sure of that, since
  // a drag begun on a row would reorder the list and not scroll it.
  ASSERT_GT(thumb_x, row->GetScreenRect().right);
  const Order order = CachedBootOrder();
  rig().Drag(thumb_x, list.top + 5, thumb_x, list.top + 105);
  EXPECT_LT(row->GetParent()->GetY(), -100);
  // Leaving hands the page's order to the cache, so a row moved by accident would show in the
  // comparison.
  Press(SCAN_F7);
  EXPECT_EQ(CachedBootOrder(), order);
}

TEST_F(LumoMode, RaidModeListsNoPorts) {
  Open();
  EXPECT_TRUE(Shows("SATA6G_1"));
  Press(SCAN_F7);
  FindCachedVariable<SetupVariable>()->sata_raid_mode = 1;
  Press(SCAN_F7);
  EXPECT_FALSE(Shows("SATA6G_1"));
}

}  // namespace
