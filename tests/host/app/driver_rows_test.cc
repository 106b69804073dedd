// The rows of a formset that the setup was not built for.

#include <gmock/gmock.h>

#include "forms/row_controls.h"
#include "generated/plug_in_forms.h"
#include "tests/host/app/setup_rig.h"
#include "tests/host/firmware/firmware.h"
#include "tests/host/firmware/hii.h"

namespace {

// A global, since the callback is a lambda without captures that has to convert to a plain
// function pointer.
int questions_asked = 0;

// Refuses every change that it is asked about.
EFI_HII_CONFIG_ACCESS_PROTOCOL refusing_driver = {
    .ExtractConfig = [](auto...) { return EFI_NOT_FOUND; },
    .RouteConfig = [](auto...) { return EFI_NOT_FOUND; },
    .Callback =
        [](auto*, EFI_BROWSER_ACTION action, auto...) {
          questions_asked += action == EFI_BROWSER_ACTION_CHANGING;
          return action == EFI_BROWSER_ACTION_CHANGING ? EFI_ACCESS_DENIED : EFI_UNSUPPORTED;
        },
};

// The forms compiler makes neither a wake-up time nor a timed action, which is marked by an 11.
std::vector<uint8_t> PlugInForms() {
  std::vector<uint8_t> list(std::begin(plug_in_forms::kPackageList),
                            std::end(plug_in_forms::kPackageList));
  // Finds opcodes by scanning the raw bytes for the code followed by the expected length. The
  // remainder drops the scope bit, which shares a byte with the length. A match is changed only if
  // it still holds the old value, and the loop's bound keeps every access within the list.
  const auto patch = [&](uint8_t code, size_t size, size_t offset, uint8_t from, uint8_t to) {
    for (size_t at = 0; at + size <= list.size(); ++at) {
      const bool is_opcode = list[at] == code && size_t{list[at + 1]} % EFI_IFR_SCOPE == size;
      if (is_opcode && list[at + offset] == from) list[at + offset] = to;
    }
  };
  // Date and time opcodes have the same layout, so the size and the flags offset of the date serve
  // for both.
  for (const uint8_t code : {EFI_IFR_DATE_OP, EFI_IFR_TIME_OP}) {
    patch(code, sizeof(EFI_IFR_DATE), offsetof(EFI_IFR_DATE, Flags), EFI_QF_STORAGE_TIME,
          EFI_QF_STORAGE_WAKEUP);
  }
  // The form is compiled with 111, and the patch turns it into the 11 that marks a timed action.
  // The value is little-endian, so changing its low byte is enough.
  patch(EFI_IFR_EQ_ID_VAL_OP, sizeof(EFI_IFR_EQ_ID_VAL), offsetof(EFI_IFR_EQ_ID_VAL, Value), 111,
        11);
  return list;
}

class DriverRows : public SetupTest {
 protected:
  void SetUp() override {
    // All sixteen bytes start as 1. The tests count on it: a guarded value whose change was
    // refused must read 1 again.
    sim::PutVariable(u"Card", plug_in_forms::kFormsetGuid, std::vector<uint8_t>(16, 1));
    Prepare();
    package_ = sim::AddPackageList(PlugInForms(), sim::NewHiiDriver(&refusing_driver));
    Enter();
    OpenTab("Advanced");
    Activate("Plug-in Card");
  }

  // Refers to the stored value itself, so a write through it changes the variable behind the
  // setup's back, as a driver would.
  static std::vector<uint8_t>& Stored() {
    return sim::FindVariable(u"Card", plug_in_forms::kFormsetGuid)->value;
  }

  EFI_HII_HANDLE package_ = nullptr;
};

TEST_F(DriverRows, WhatTheDriverRefusesDoesNotHappen) {
  Activate("Locked Page");
  EXPECT_FALSE(Shows("Never shown"));
  Activate("Card Details");
  // The refused 7 must not stay on the screen either; the row goes back to the stored 1.
  Fill("Guarded", u"7");
  EXPECT_EQ(ValueOf("Guarded"), "1");
}

TEST_F(DriverRows, WideValuesAreRepairedAndSteppedAtTheirFullWidth) {
  Activate("Card Details");
  EXPECT_EQ(ValueOf("Mode"), "Slow");
  Fill("Stride", u"2500");
  // One step takes 2500 to 3000, a value that needs both bytes.
  Type(u"+");
  Press(SCAN_F10);
  Activate("Ok");
  // Mode started as the bytes 1, 1 and is saved as 0, 3, the value of the option shown as Slow.
  // The next two bytes are untouched, and 0xB8, 0x0B is 3000 with the low byte first.
  EXPECT_THAT(std::span(Stored()).first(6), testing::ElementsAre(0, 3, 1, 1, 0xB8, 0x0B));
}

TEST_F(DriverRows, ARowThatRefreshesEverySecondDoes) {
  Activate("Card Details");
  Stored()[3] = 42;
  rig().RunFor(1100);
  EXPECT_EQ(ValueOf("Reading"), "42");
}

TEST_F(DriverRows, TimedActionsAndHiddenRowsRefreshToo) {
  Activate("Timed Page");
  // Reset only after the page is open, so that questions asked on the way there are not counted.
  // Three seconds must then bring exactly three.
  questions_asked = 0;
  Stored()[6] = 7;
  rig().RunFor(3000);
  EXPECT_EQ(questions_asked, 3);
  EXPECT_TRUE(Shows("Ringing"));
}

TEST_F(DriverRows, ADateAndATimeThatAreNotTheClocksArePicked) {
  EFI_TIME& wakeup = sim::state().wakeup_time;
  // The 31st is chosen so that moving to February has to shorten the day.
  wakeup = {.Year = 2030, .Month = 1, .Day = 31, .Hour = 6};
  Activate("Timed Page");
  Activate("Wake Date");
  // The two steps up raise the month to 2 and the year to 2031, and the day falls from 31 to 28.
  for (const uint16_t key : {SCAN_RIGHT, SCAN_UP, SCAN_RIGHT, SCAN_UP}) Press(key);
  // A refresh passes while the picker is open and must not put the old date back.
  rig().RunFor(1100);
  Type(u"\r");
  Activate("Wake Time");
  Press(SCAN_DOWN);
  // Clicking another row leaves the picker without Enter, so the lowered hour is dropped and 6
  // remains.
  Click("Wake Date");
  EXPECT_EQ(wakeup.Hour, 6);

  rig().Click(ValueItem("Wake Time")->view());
  Press(SCAN_UP);
  Type(u"\r");
  EXPECT_EQ(std::tuple(wakeup.Year, wakeup.Month, wakeup.Day, wakeup.Hour),
            std::tuple(2031, 2, 28, 7));

  // A hot key closes the picker.
  Type(u"\r");
  Press(SCAN_F1);
  Activate("Ok");
  // Were the picker still open, this key would change the hour instead of moving the focus to the
  // row above.
  Press(SCAN_UP);
  EXPECT_EQ(Focused(), "Wake Date");
  EXPECT_TRUE(rig().MatchesFullRepaint());
}

TEST_F(DriverRows, ReplacedFormsKeepThePlaceAndRemovedOnesLeadBack) {
  Activate("Card Details");
  Focus("Stride");
  // The replacement is the list without the patches, so the page is rebuilt from different bytes
  // while the focus must stay on the same question.
  rig().Call([this] { sim::UpdatePackageList(package_, plug_in_forms::kPackageList); });
  EXPECT_EQ(Focused(), "Stride");

  // Also with a list open on the page that goes.
  Activate("Mode");
  // The page, its open list and the link to it all vanish at once, so the focus has to land on a
  // row of the tab that remains.
  rig().Call([this] { sim::RemovePackageList(package_); });
  EXPECT_EQ(Focused(), "CPU Configuration");
  EXPECT_FALSE(Shows("Plug-in Card"));
  EXPECT_TRUE(rig().MatchesFullRepaint());
}

// With 12 as the number, "%03d" gives 012 and "%X" gives C. A "%s", a second conversion, a lone
// percent sign and a conversion with an absurd width stay as they are.
TEST(NumberPrompt, FillsTheFirstIntegerConversionAndNothingElse) {
  const std::pair<const char16_t*, const char16_t*> kCases[] = {
      {u"Boot Option #%d", u"Boot Option #12"},
      {u"%s %03d %d%", u"%s 012 %d%"},
      {u"Slot %X", u"Slot C"},
      {u"100%", u"100%"},
      {u"%999999999d", u"%999999999d"},
  };
  for (const auto& [prompt, expected] : kCases) EXPECT_EQ(NumberPrompt(prompt, 12), expected);
}

}  // namespace
