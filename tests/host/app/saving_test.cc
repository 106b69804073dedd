// Reviewing, saving, discarding and leaving.

#include <gmock/gmock.h>

#include "app/dialogs/setting_changes.h"
#include "app/items/navigation.h"
#include "core/post/post_services.h"
#include "core/state.h"
#include "generated/address_form_forms.h"
#include "platform/firmware.h"
#include "platform/variable.h"
#include "tests/host/app/setup_rig.h"
#include "tests/host/firmware/devices.h"
#include "tests/host/firmware/firmware.h"
#include "tests/host/firmware/hii.h"
#include "toolkit/widgets/list_item.h"
#include "toolkit/widgets/option_list.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Most tests follow one setting, the boot delay. It is stored as 3 and edited to 7, so either
// number tells whether an edit was shown, stored or dropped.
class Saving : public SetupTest {
 protected:
  static constexpr char kDelay[] = "Boot Delay (s)";

  // Reads the variable itself, not setup's copy. The low byte is enough for the small delays used
  // here.
  static int StoredDelay() { return sim::VariableValue(u"Timeout", kGlobalVariableGuid).at(0); }

  void EnterAndChangeDelay() {
    Enter();
    OpenTab("Boot");
    Fill(kDelay, u"7");
  }

  // Each of these items asks first, and Ok confirms.
  void RunExitItem(const std::string& item) {
    OpenTab("Exit");
    Activate(item);
    Activate("Ok");
  }

  std::string ShownDelay() {
    OpenTab("Boot");
    return ValueOf(kDelay);
  }
};

TEST_F(Saving, TheReviewListsExactlyTheChangesAndTheLogKeepsThem) {
  Enter();
  OpenTab("Tuning");
  Choose("Memory Frequency", "DDR4-2400MHz");
  // Back to the value it had, so the review must not mention it.
  Choose("Memory Frequency", "Auto");
  Activate("CPU Power Limits");
  Focus("Throttle Temperature Offset (°C)");
  Type(u"-");
  OpenTab("Advanced");
  Activate("Onboard Devices Configuration");
  Activate("Board Lighting");
  // The address is rounded down to a multiple of 8, so 2fa becomes 2f8, and the review shows the
  // value after rounding.
  Fill("Serial Port Address", u"2fa");
  Fill("Asset Tag", u"Lab 3");
  Press(SCAN_F10);

  const std::vector<std::string> changes = {
      "Throttle Temperature Offset (°C) [0]->[-1]", "Board Lighting [Enabled]->[Disabled]",
      "Serial Port Address [3f8]->[2f8]", "Asset Tag [VORN-0001]->[Lab 3]"};
  std::vector<std::string> lines = Texts();
  // Leaves only lines of the form [old]->[new], dropping title and buttons, so that the comparison
  // below is exact: one change too many fails as well.
  std::erase_if(lines, [](const std::string& line) { return line.find("->") == line.npos; });
  EXPECT_THAT(lines, testing::UnorderedElementsAreArray(changes));

  Type(u"\r");
  EXPECT_TRUE(rig().finished());
  EXPECT_THAT(sim::state().resets, ElementsAre(EfiResetCold));

  // Stands in for the restart: the flag set by the first run would otherwise carry over into the
  // second.
  ResetPendingFlag = false;
  Enter();
  Click("Last Modified");
  EXPECT_THAT(Texts(), testing::IsSupersetOf(changes));
  EXPECT_TRUE(Shows("[2026/03/05 14:07:"));
  Press(SCAN_ESC);
  Press(SCAN_F10);
  // The saved values are now the ones to compare with, so nothing counts as changed.
  EXPECT_TRUE(Shows("You have not made any changes"));
}

// The review's lines are to be read, not chosen: the keys go round its buttons as in any other box,
// and stop at the list only for as long as it has lines out of sight.
TEST_F(Saving, TheReviewsArrowsGoRoundItsButtonsAndScrollOnlyALongList) {
  Enter();
  OpenTab("Tuning");
  // Raises one setting after another to get more changes than the review can show at once.
  for (int row = 0; row < 16; ++row) {
    Type(u"+");
    Press(SCAN_DOWN);
  }
  for (const bool long_list : {true, false}) {
    Press(SCAN_F10);
    const ITEM_NODE* list = nullptr;
    // The list has no text to find it by, so it is looked up among the siblings of the Ok button.
    for (const Ref<ITEM_NODE>& child : Find("Ok")->parent->children) {
      if (child->kind == ITEM_KIND::kOptionList) list = child.get();
    }
    const auto* widget = list->WidgetAs<COptionListControl>();
    const auto in_sight = [&](size_t row) {
      const gfx::IRect line = widget->row(row)->GetView()->GetScreenRect();
      // A line counts as in sight only when it lies wholly inside the list; a partly cut one is
      // still hidden.
      return line.Intersect(list->view()->GetScreenRect()) == line;
    };
    size_t hidden = 0;
    for (size_t row = 0; row < widget->RowCount(); ++row) hidden += !in_sight(row);
    ASSERT_EQ(hidden > 0, long_list) << widget->RowCount() << " lines";

    std::vector<std::string> stops;
    std::vector<std::string> expected;
    if (long_list) {
      // Up from Ok to the list's top, and on round; then down the whole list and on again.
      expected = {"list", "Cancel"};
      // The first Down from Cancel enters the list, and each hidden line takes one more. With 3
      // hidden lines that makes 4 stops before Ok. On the next round the list is already at its
      // end, so it is a single stop.
      expected.insert(expected.end(), 1 + hidden, "list");
      expected.insert(expected.end(), {"Ok", "Cancel", "list", "Ok"});
    } else {
      expected = {"Cancel", "Ok", "Cancel", "Ok"};
    }
    std::vector<uint16_t> keys(expected.size(), SCAN_DOWN);
    // Two steps up, then down for all the rest.
    keys[0] = keys[1] = SCAN_UP;
    for (const uint16_t key : keys) {
      Press(key);
      const bool on_list = FocusedItem() != nullptr && FocusedItem()->node() == list;
      stops.push_back(on_list ? "list" : Focused());
      for (size_t row = 0; row < widget->RowCount(); ++row) {
        EXPECT_FALSE(widget->row(row)->Focused()) << "line " << row << " looks chosen";
      }
    }
    EXPECT_EQ(stops, expected);
    EXPECT_TRUE(in_sight(widget->RowCount() - 1) || !long_list);

    // By pointer, the lines scroll and still are no choices.
    rig().MoveTo(list->view());
    rig().Wheel(-20);
    // The arrows had left the list at its end; the wheel has to bring the first line back.
    EXPECT_TRUE(in_sight(0));
    rig().Click(widget->row(0)->GetView());
    EXPECT_FALSE(widget->row(0)->Focused());
    Type(u"\t");
    EXPECT_THAT(Focused(), testing::AnyOf("Ok", "Cancel"));
    EXPECT_TRUE(rig().MatchesFullRepaint());
    ToolkitRig::SavePng(long_list ? "review_long.png" : "review_none.png");

    Activate("Cancel");
    // Loading the defaults undoes the changes, so the second round reviews a list that fits.
    Press(SCAN_F5);
    Activate("Ok");
  }
}

TEST_F(Saving, ARefusedSaveKeepsSetupOpenWithTheEdits) {
  EnterAndChangeDelay();
  OpenTab("Tuning");
  Activate("CPU Power Limits");
  // Too low a limit is reported at once, yet the value stays in its field for the user to correct.
  Fill("Burst Power Limit (W)", u"20");
  EXPECT_TRUE(Shows("Inconsistency error"));
  Activate("Ok");
  Press(SCAN_F10);
  Activate("Ok");
  EXPECT_TRUE(Shows("Submit error"));
  Activate("Ok");
  EXPECT_EQ(ValueOf("Burst Power Limit (W)"), "20");
  // One refused form stops the whole save: the delay, valid by itself, is not stored either.
  EXPECT_EQ(StoredDelay(), 3);

  Fill("Burst Power Limit (W)", u"90");
  // The values now agree with each other, so this time the save fails at the write of the
  // variable.
  sim::state().write_protected = {u"Timeout"};
  Press(SCAN_F10);
  Activate("Ok");
  EXPECT_TRUE(Shows("could not be saved"));
  Activate("Ok");
  EXPECT_EQ(ShownDelay(), "7");
  EXPECT_FALSE(rig().finished());
  // A save that failed must not be logged as a change.
  EXPECT_THAT(ReadEventLog(), IsEmpty());
}

// Like the firmware's own network settings with an incomplete address, it refuses what it is
// given, and says so in a box that it draws on the display itself.
EFI_HII_CONFIG_ACCESS_PROTOCOL boxing_driver = {
    .ExtractConfig =
        [](auto*, const char16_t* request, const char16_t** progress, char16_t** results) {
          constexpr uint8_t kStored[4] = {};
          auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
          return routing->BlockToConfig(routing, request, kStored, sizeof kStored, results,
                                        progress);
        },
    .RouteConfig =
        [](auto...) {
          constexpr uint32_t kTextBlue = 0x0000AA;
          sim::Display& display = sim::display();
          // Fills a box of 300 by 100 pixels straight into the display, behind the back of setup's
          // own drawing.
          for (size_t y = 300; y < 400; ++y) {
            std::fill_n(&display.pixels[y * display.width + 100], 300, kTextBlue);
          }
          return EFI_INVALID_PARAMETER;
        },
    .Callback = [](auto...) { return EFI_UNSUPPORTED; },
};

TEST_F(Saving, ADriversRefusalLeavesNoBoxOfItsOwnAndItsFormsAreNamed) {
  Prepare();
  // Added before setup is entered, so that its forms are there when setup gathers them.
  sim::AddPackageList(address_form_forms::kPackageList, sim::NewHiiDriver(&boxing_driver));
  EnterAndChangeDelay();
  OpenTab("Advanced");
  Activate("Network Address Settings");
  Fill("Mask Bits", u"24");
  Press(SCAN_F10);
  Activate("Ok");

  const std::vector<std::string> texts = Texts();
  EXPECT_THAT(texts,
              testing::Contains(
                  "The settings of these forms could not be saved:\nNetwork Address Settings"));
  // Were any of the driver's blue box left, the screen would differ from a full repaint.
  EXPECT_TRUE(rig().MatchesFullRepaint());
  Activate("Ok");
  EXPECT_EQ(ValueOf("Mask Bits"), "24");
  // Other than with inconsistent values, a driver's refusal concerns its own form only, and the
  // delay is stored all the same.
  EXPECT_EQ(StoredDelay(), 7);
  EXPECT_FALSE(rig().finished());
}

// What is expected of one item on the Exit page after the delay was changed from 3 to 7.
struct ExitCase {
  const char* item;
  int stored_delay;
  bool leaves;
  bool resets;
};

class ExitItems : public Saving, public testing::WithParamInterface<ExitCase> {};

TEST_P(ExitItems, DoWhatTheySay) {
  EnterAndChangeDelay();
  RunExitItem(GetParam().item);
  EXPECT_EQ(StoredDelay(), GetParam().stored_delay);
  EXPECT_EQ(rig().finished(), GetParam().leaves);
  // The flag counts as 0 or 1, so a second reset would fail too.
  EXPECT_EQ(sim::state().resets.size(), GetParam().resets);
  if (!GetParam().leaves) {
    // Where setup stays open, the page must agree with the variable. Loading the defaults also
    // shows 3, as that is the default delay.
    EXPECT_EQ(ShownDelay(), std::to_string(GetParam().stored_delay));
  }
}

INSTANTIATE_TEST_SUITE_P(, ExitItems,
                         testing::Values(ExitCase{"Save Changes & Reset", 7, true, true},
                                         ExitCase{"Save Changes & Exit", 7, true, false},
                                         ExitCase{"Discard Changes & Exit", 3, true, false},
                                         ExitCase{"Discard Changes & Reset", 3, true, true},
                                         ExitCase{"Save Changes", 7, false, false},
                                         ExitCase{"Discard Changes", 3, false, false},
                                         ExitCase{"Load Optimized Defaults", 3, false, false}));

TEST_F(Saving, UserDefaultsComeBackAfterOtherValuesWereLoaded) {
  EnterAndChangeDelay();
  RunExitItem("Save as User Defaults");
  // Puts 3 back into the field, so the 7 seen later can only come from the user defaults.
  Press(SCAN_F2);
  Activate("Ok");
  EXPECT_EQ(ShownDelay(), "3");
  RunExitItem("Restore User Defaults");
  EXPECT_EQ(ShownDelay(), "7");
  Press(SCAN_F5);
  Activate("Ok");
  // F5 still loads the optimized defaults, not those the user saved.
  EXPECT_EQ(ValueOf(kDelay), "3");
}

TEST_F(Saving, OnlyASavedChangeThatNeedsAResetGetsOne) {
  // The unsaved round comes first because the list of resets keeps growing: 0 after it, 1 after
  // the saved one.
  for (const bool saved : {false, true}) {
    Enter();
    OpenTab("Tuning");
    Choose("Overclock Tuner", "Manual");
    if (saved) RunExitItem("Save Changes");
    RunExitItem("Discard Changes & Exit");
    EXPECT_EQ(sim::state().resets.size(), saved);
  }
}

TEST_F(Saving, ABootOverrideWaitsForTheResetThatAChangeNeeds) {
  AddBootOption(1, u"Stick");
  Enter();
  OpenTab("Boot");
  Activate("Stick");
  // No image belongs to this option, so the written BootCurrent is what shows that a start was
  // tried.
  EXPECT_THAT(sim::state().variable_writes, testing::Contains(u"BootCurrent"));
  EXPECT_TRUE(rig().MatchesFullRepaint());  // It could not start, and the page is back.

  OpenTab("Tuning");
  Choose("Overclock Tuner", "Manual");
  OpenTab("Boot");
  Activate("Stick");
  // The changed tuner needs a reset to take effect, so the same item now asks before it boots.
  EXPECT_TRUE(Shows("Save configuration and reset?"));
}

TEST_F(Saving, AResetThatNeedsAPowerCycleGoesThroughTheChipset) {
  Enter();
  sim::hardware().ports[0xCF9] = 0x08;
  RunExitItem("Discard Changes & Reset");
  // The port already holds 0x08, the request for a full power cycle. The write keeps that bit and
  // adds 0x06, which sets off the reset: 0x0E.
  EXPECT_THAT(sim::hardware().port_writes, testing::Contains(sim::Hardware::Write{0xCF9, 0x0E}));
}

TEST_F(Saving, ARunLeavesNothingBehind) {
  std::vector<size_t> blocks;
  for (int run = 0; run < 3; ++run) {
    EnterAndChangeDelay();
    // While setup runs, it puts its own message box into the shared services, and it must put the
    // former one back on leaving.
    EXPECT_NE(PostServices.MessageBox, &PostMessageBox);
    RunExitItem("Discard Changes & Exit");
    EXPECT_EQ(PostServices.MessageBox, &PostMessageBox);
    blocks.push_back(sim::pool().blocks);
  }
  // The first run may set up things that are kept for good, so only the second and third are
  // compared.
  EXPECT_EQ(blocks[1], blocks[2]);
}

}  // namespace
