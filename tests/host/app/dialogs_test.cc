// The dialogs, as the user and the board's drivers meet them.

#include <gmock/gmock.h>

#include "app/dialogs/date_time_dialog.h"
#include "app/dialogs/edit_box_dialog.h"
#include "app/dialogs/message_box.h"
#include "app/session/graphical_setup.h"
#include "core/boot/menu.h"
#include "core/hii_strings.h"
#include "core/passwords.h"
#include "core/post/post_services.h"
#include "core/state.h"
#include "generated/strings.h"
#include "tests/host/app/setup_rig.h"
#include "tests/host/firmware/firmware.h"

namespace {

using Dialogs = SetupTest;

// The outcomes show the limits: years stop at 1998 and 2097, a month of 13 becomes 12, a day is
// held between 1 and the length of its month, and hour 24 becomes 0 instead of stopping at 23.
TEST(TimeFields, StayADateThatTheClockAccepts) {
  using enum TimeField;
  const struct {
    TimeField field;
    int value;
    std::array<int, 4> year_month_day_hour;
  } kCases[] = {
      {kYear, 2001, {2001, 2, 28, 9}}, {kYear, 1995, {1998, 2, 28, 9}},
      {kYear, 2098, {2097, 2, 28, 9}}, {kYear, 2004, {2004, 2, 29, 9}},
      {kMonth, 13, {2000, 12, 29, 9}}, {kDay, 30, {2000, 2, 29, 9}},
      {kDay, 0, {2000, 2, 1, 9}},      {kHour, 24, {2000, 2, 29, 0}},
  };
  for (const auto& test : kCases) {
    // Each case starts anew from a leap day, so a change of the year alone must also shorten the
    // day: 2001 gives February 28, while 2004 keeps the 29th.
    EFI_TIME time = {.Year = 2000, .Month = 2, .Day = 29, .Hour = 9};
    StoreTimeField(time, test.field, test.value);
    EXPECT_EQ((std::array<int, 4>{time.Year, time.Month, time.Day, time.Hour}),
              test.year_month_day_hour)
        << test.value;
  }
}

TEST_F(Dialogs, TheDateDialogFollowsTheClockUntilTheUserTypes) {
  Enter();
  Type(u"\t\r");
  sim::state().time.Minute = 30;
  // A little more than a second, so that a refresh that comes once a second has surely happened.
  rig().RunFor(1100);
  EXPECT_EQ(ValueOf("Minute"), "30");

  // The fields are typed as month, day and year. From the first key on, the dialog must stop
  // copying the clock.
  Type(u"12\t31\t2030");
  sim::state().time.Minute = 45;
  rig().RunFor(1100);
  Click("Save");
  const EFI_TIME& time = sim::state().time;
  // Minute 30 is what the dialog showed when the typing began. A dialog that still followed the
  // clock would have saved 45.
  EXPECT_EQ(std::tuple(time.Year, time.Month, time.Day, time.Minute), std::tuple(2030, 12, 31, 30));
}

TEST_F(Dialogs, APasswordIsSetChangedAndCleared) {
  Enter();
  Activate("Security");
  // Enter moves from one field to the next, so a string such as "abc\rabd" fills two fields before
  // Ok is chosen.
  const auto submit = [this](std::u16string_view fields) {
    Type(fields);
    Activate("Ok");
  };
  Activate("Administrator Password");
  EXPECT_FALSE(Shows("Enter Current Password"));
  // The first pair agrees but has only two characters, and the second is long enough but differs
  // in its last letter. After the message the same dialog takes the next attempt, so it is not
  // opened again.
  for (const char16_t* bad : {u"ab\rab", u"abc\rabd"}) {
    submit(bad);
    EXPECT_TRUE(Shows("Invalid Password"));
    Activate("Ok");
  }
  // The two entries differ only in case and are accepted as equal.
  submit(u"k-m 1\rK-M 1");
  EXPECT_TRUE(GetPasswordState().administrator_set);

  Activate("Administrator Password");
  // With a password set, the current one is asked for first. Leaving it empty gives the general
  // message, while a wrong one gives the message of its own that is expected further down.
  submit(u"\rnew\rnew");
  EXPECT_TRUE(Shows("Invalid Password"));
  Activate("Ok");
  submit(u"wrong\rnew\rnew");
  EXPECT_TRUE(Shows("Invalid Current Password. Retry?"));
  Activate("Ok");
  submit(u"k-m 1\rnew\rnew");

  Activate("Administrator Password");
  // Only the current password is typed. Empty new fields mean that the password is to be cleared,
  // which has to be confirmed before the state changes.
  submit(u"new");
  EXPECT_TRUE(Shows("Clear Old Password. Continue?"));
  Activate("Ok");
  EXPECT_FALSE(GetPasswordState().administrator_set);
}

TEST_F(Dialogs, AMessageBoxGivesTheButtonThatWasChosen) {
  Enter();
  // Neither button has the number 9, so a 0 or 1 afterwards must have been written by the message
  // box.
  uint8_t choice = 9;
  const auto ask = [&] {
    PostServices.MessageBox(u"Title", u"Sure?", ButtonLayout::kYesNo, &choice);
  };
  rig().Call(ask);
  Activate("Yes");
  EXPECT_EQ(choice, 0);
  rig().Call(ask);
  // Escape counts as the second button, No, and the focus then returns to the row that had it
  // before.
  Press(SCAN_ESC);
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(Focused(), "System Language");
}

TEST_F(Dialogs, AListGivesTheCallersIndexAndNeverAnEarlierChoice) {
  Enter();
  // The second and third entries are not shown but still count in the caller's index, so No, the
  // second visible row, must be reported as 3.
  LIST_POPUP_ITEM items[] = {{.text = STR_YES},
                             {.text = LIST_POPUP_ITEM::kHiddenText},
                             {.text = STR_ERROR, .kind = LIST_POPUP_ITEM::Kind::kHiddenExitKey},
                             {.text = STR_NO}};
  uint16_t selected = 9;
  EFI_STATUS status = EFI_NOT_READY;
  const auto ask = [&] {
    status = PostServices.SelectFromList(nullptr, STR_WARNING, kInvalidString, items, 4, &selected);
  };
  rig().Call(ask);
  EXPECT_FALSE(Shows("ERROR"));
  // One step down leads from index 0 straight to index 3, past both entries that are not shown.
  Press(SCAN_DOWN);
  Type(u"\r");
  EXPECT_EQ(std::pair(status, selected), std::pair(EFI_SUCCESS, uint16_t{3}));

  rig().Call(ask);
  // A click outside the list cancels it. The index becomes 0, so the 3 of the first round cannot
  // be taken for a new choice.
  rig().Click(20, 20);
  EXPECT_EQ(std::pair(status, selected), std::pair(EFI_UNSUPPORTED, uint16_t{0}));
}

TEST_F(Dialogs, WhatADriverShowsOverAModalBoxLeadsBackToIt) {
  Enter();
  rig().Call([] { ShowMessageBoxText(u"", u"Waiting"); });
  // A list whose only entry is hidden has nothing to choose from, so a message appears in its
  // place, on top of the box that is already open.
  rig().Call([] {
    LIST_POPUP_ITEM nothing = {.text = LIST_POPUP_ITEM::kHiddenText};
    uint16_t selected = 0;
    PostServices.SelectFromList(nullptr, STR_WARNING, kInvalidString, &nothing, 1, &selected);
  });
  EXPECT_TRUE(Shows("No Valid File"));
  Activate("Ok");
  EXPECT_TRUE(Shows("Waiting"));
}

TEST_F(Dialogs, ProgressStopsAtNinetyNineAndShowsLife) {
  Enter();
  void* popup = nullptr;
  // The open call fills in the handle, and the updates and the close pass the same variable back,
  // so it must outlive all of them.
  const auto call = [&](PopupOperation operation, uint64_t percent) {
    rig().Call([&] {
      PostServices.CallbackPopup(operation, u"Download", u"Wait", nullptr, percent, &popup,
                                 nullptr);
    });
  };
  call(PopupOperation::kOpen, 0);
  // From 100 percent on the number stays at 99. Each further update adds a dot, up to three, and
  // the one after that starts again with none.
  const std::pair<uint64_t, const char*> kSteps[] = {{42, "42%"},    {100, "99%"},    {100, "99%."},
                                                     {100, "99%.."}, {100, "99%..."}, {100, "99%"}};
  for (const auto& [percent, text] : kSteps) {
    call(PopupOperation::kUpdate, percent);
    EXPECT_NE(Find(std::string("Progress: ") + text), nullptr) << text;
  }
  call(PopupOperation::kClose, 0);
  EXPECT_EQ(Focused(), "System Language");
}

TEST_F(Dialogs, TheEditBoxStaysWithinTheCallersBuffer) {
  Enter();
  // Five elements hold four characters and the terminator. Of "-cdef" only "-c" still fits behind
  // "ab".
  std::vector<char16_t> text = {u'a', u'b', 0, 0, 0};
  const auto ask = [&] { ShowEditBoxDialog(nullptr, 0, 0, text); };
  rig().Call(ask);
  Type(u"x");
  // Cancel must leave the caller's text alone, though an x was typed into the box.
  Click("Cancel");
  EXPECT_EQ(std::u16string(text.data()), u"ab");
  rig().Call(ask);
  Type(u"-cdef");
  Click("Ok");
  EXPECT_EQ(std::u16string(text.data()), u"ab-c");
}

TEST_F(Dialogs, TheBootMenuOffersOnlyWhatCanBootAndLeadsIntoSetup) {
  // The attributes of 0 leave this option inactive, which is why the menu must not list it.
  AddBootOption(1, u"Disabled disk", 0);
  AddBootOption(2, u"Stick");
  Prepare();
  // The state is set after the preparation and before the run, which reads it to open the boot
  // menu instead of the setup.
  EngineState = ENGINE_STATE::kBootMenuRequested;
  Run(RunGraphicalSetup);
  EXPECT_TRUE(Shows("Stick"));
  EXPECT_FALSE(Shows("Disabled disk"));
  Press(SCAN_END);
  Type(u"\r");
  EXPECT_EQ(Focused(), "System Language");
  // Entering the setup boots nothing, so no boot option may be recorded as the current one.
  EXPECT_THAT(sim::state().variable_writes, testing::Not(testing::Contains(u"BootCurrent")));
}

}  // namespace
