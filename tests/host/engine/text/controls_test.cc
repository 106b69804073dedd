#include "core/form_tables.h"
#include "forms/text/date_time_refresh.h"
#include "platform/calendar.h"
#include "platform/format.h"
#include "tests/host/engine/text/text_setup.h"

namespace {

using namespace ifr;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

template <typename T>
Code Numeric(Header header, uint8_t display, T minimum, T maximum, T step) {
  const uint8_t flags = display | kTypeOf<T>;
  return ifr::Question(EFI_IFR_NUMERIC_OP, header, flags, minimum, maximum, step);
}

TEST_F(TextSetup, NumbersNeitherWrapNorLoseTheirSign) {
  driver_.data[0] = 125;
  std::fill_n(&driver_.data[8], 8, 0xFF);
  StartWith(Numeric<int8_t>({1, kBuffer, 0}, EFI_IFR_DISPLAY_INT_DEC, -20, 127, 5) +
            Numeric<uint64_t>({2, kBuffer, 8}, EFI_IFR_DISPLAY_UINT_DEC, 0, UINT64_MAX, 1));
  Press(u"+266");
  Press(u'\r', u"\r");
  EXPECT_EQ(Value(1), 125u);
  Press(u"\b\b\b-10\r");
  EXPECT_THAT(FocusedRow(), HasSubstr(" -10"));
  Press(u"---7" DOWN);
  EXPECT_EQ(Value(1), 7u);

  EXPECT_THAT(FocusedRow(), HasSubstr(" 18446744073709551615"));
  Press(u"+18446744073709551617");
  Press(u'\r', u"\r");
  EXPECT_EQ(Value(2), UINT64_MAX);

  RouteDateTimeMethods();
  Press(u"-");
  EXPECT_EQ(Value(2), UINT64_MAX);
}

TEST_F(TextSetup, DateStepsGiveWayToTheClock) {
  gRT->SetTime = [](const EFI_TIME* time) {
    if (time->Year > 2099 || time->Year < 2000 ||
        time->Day > DaysInMonth(time->Year, time->Month)) {
      return EFI_INVALID_PARAMETER;
    }
    sim::state().time = *time;
    return EFI_SUCCESS;
  };
  StartWith(ifr::Question(EFI_IFR_DATE_OP, {1}, EFI_QF_STORAGE_TIME));
  const struct {
    EFI_TIME from;
    std::u16string_view keys;
    const char* to;
  } kCases[] = {
      {{2026, 1, 31}, u"+\t\t\t", "02/01/2026"}, {{2024, 3, 31}, u"-\t\t\t", "02/29/2024"},
      {{2026, 4, 1}, u"\t-\t\t", "04/30/2026"},  {{2099, 5, 31}, u"\t\t+\t", "05/31/2099"},
      {{2000, 5, 31}, u"\t\t-\t", "05/31/2000"},
  };
  for (const auto& test : kCases) {
    sim::state().time = test.from;
    Press(test.keys);
    EXPECT_THAT(FocusedRow(), HasSubstr(test.to));
  }
}

TEST_F(TextSetup, ChoiceBoxRepairsItsValueAndSurvivesHavingNoChoices) {
  driver_.data[0] = driver_.data[1] = driver_.data[2] = 5;
  const Code options = Option<uint8_t>(3) + Option<uint8_t>(1) + Option<uint8_t>(2);
  StartWith(Scope(OneOf8({1, kBuffer, 0}), options + Default<uint8_t>(0, 2)) +
            Scope(OneOf8({2, kBuffer, 1}), options) + Scope(OneOf8({3, kBuffer, 2})));
  Press(END u"+-\r" UP DOWN PAGE_DOWN u"\r" ESC);
  EXPECT_THAT(FocusedRow(), HasSubstr("[]"));
  EXPECT_THAT((std::vector{Value(1), Value(2), Value(3)}), ElementsAre(2, 1, 5));
}

TEST_F(TextSetup, DriverMayRefuseAValueOrALinkAndHearsOfAnAction) {
  driver_.Publish(
      Form(1, Checkbox({1, kBuffer, 0, kCallback}) + String({2, kBuffer, 2, kCallback}, 8) +
                  Link(2, {3, 0, 0xFFFF, kCallback}) + Action({4, 0, 0xFFFF, kCallback})) +
      Form(2));
  EnterSetup();
  CurrentFormPage = Page().number;
  Start();
  std::vector<int> asked;
  driver_.on_callback = [&](const DriverCall& call) {
    asked.push_back(call.id);
    return EFI_ACCESS_DENIED;
  };
  Press(u"+" DOWN);
  Press(u'\r', u"new\r");
  Press(DOWN u"\r" DOWN u"\r");
  EXPECT_THAT(asked, ElementsAre(1, 2, 3, 4));
  EXPECT_EQ(Value(1), 0u);
  EXPECT_EQ(GetControlText(Question(2)), u"");
  EXPECT_EQ(CurrentFormPage, Page().number);
}

TEST_F(TextSetup, ReadOnlyControlsAndDeadLinksChangeNothing) {
  constexpr uint8_t kReadOnly = EFI_IFR_FLAG_READ_ONLY;
  StartWith(Checkbox({1, kBuffer, 0, kReadOnly}) + Password({2, kBuffer, 2, kReadOnly}, 8) +
            Link(77));
  const std::string before = Screen();
  typist_.WillType(u"");
  Press(u"+\r" DOWN u"\r" DOWN u"\r" DOWN);
  EXPECT_EQ(Screen(), before);
}

TEST_F(TextSetup, InconsistentPageHoldsTheUser) {
  StartWith(Scope(Checkbox({1, kBuffer, 0}),
                  Check(EFI_IFR_INCONSISTENT_IF_OP, driver_.Text(u"No"), Equals(1, 1))) +
            Checkbox({2, kBuffer, 1}));
  Press(u"+" DOWN RIGHT ESC);
  EXPECT_EQ(messages.size(), 3u);
  Press(u"+" DOWN);
  EXPECT_EQ(Focused().question_id, 2);
}

TEST_F(TextSetup, LongPageScrollsWrapsAndTurns) {
  Code rows;
  for (uint16_t id = 1; id <= 60; ++id) {
    rows = rows + Checkbox({id, kBuffer, id, 0, driver_.Text(Format(u"Row %02d", id))});
  }
  StartWith(rows);
  Press(std::u16string(26, *DOWN));
  EXPECT_THAT(Screen(), AllOf(Not(HasSubstr("Row 01")), HasSubstr("Row 02"), HasSubstr("▼")));
  const std::pair<std::u16string_view, const char*> kSteps[] = {{PAGE_DOWN, "Row 28"},
                                                                {PAGE_UP, "Row 02"},
                                                                {END, "Row 60"},
                                                                {DOWN, "Row 01"},
                                                                {UP, "Row 60"}};
  for (const auto& [key, row] : kSteps) {
    Press(key);
    EXPECT_THAT(FocusedRow(), HasSubstr(row));
  }
}

TEST_F(TextSetup, LongHelpScrollsToItsEndAndNoFurther) {
  std::u16string help;
  for (int line = 1; line <= 13; ++line) help += Format(u"Help %02d\n", line);
  StartWith(Op(EFI_IFR_ACTION_OP, kTitle, driver_.Text(help), uint16_t{1}, uint16_t{0},
               uint16_t{0xFFFF}, uint8_t{0}));
  Press(u"mmmmmk");
  EXPECT_THAT(Screen(), AllOf(Not(HasSubstr("Help 01")), HasSubstr("Help 02"), HasSubstr("Help 12"),
                              Not(HasSubstr("Help 13"))));
}

TEST_F(TextSetup, TabsThatDoNotFitComeInGroups) {
  EnterSetup();
  Start({80, 24});
  for (FORM_PAGE& page : FormPageTable) {
    if (page.IsLive()) SetStringAllLanguages(board_, page.title_id, std::u16string(30, u'x'));
  }
  Press(LEFT RIGHT);
  EXPECT_THAT(Screen(), AllOf(Not(HasSubstr("◄")), HasSubstr("►\n")));
  Press(LEFT);
  EXPECT_THAT(Screen(), AllOf(HasSubstr("◄"), Not(HasSubstr("►\n"))));
}

TEST_F(TextSetup, PointerDragsAnEntryOfAnOrderedList) {
  std::ranges::copy(std::vector{1, 2, 3}, driver_.data.begin());
  StartWith(Scope(ifr::Question(EFI_IFR_ORDERED_LIST_OP, {1, kBuffer, 0}, uint8_t{4}, uint8_t{0}),
                  Option<uint8_t>(1) + Option<uint8_t>(2) + Option<uint8_t>(3)));
  Press(u"\r");
  for (const uint32_t row : {15, 14, 15}) {  // The first entry is on row 14.
    Send(TUI_ACTION::Pointer({row, 50, TextPointerEvent::Type::kLeftDown}));
  }
  Press(u"\r");
  EXPECT_THAT(GetControlBytes(Question(1)), ElementsAre(2, 1, 3, 0));
}

TEST_F(TextSetup, LoopRefreshesValuesAndFollowsNewForms) {
  const Code refreshed = Scope(Numeric16({1, kBuffer, 0}), Op(EFI_IFR_REFRESH_OP, uint8_t{1}));
  const EFI_STRING_ID added = driver_.Text(u"Added row");
  StartWith(refreshed);
  const auto run_for_a_second = [] {
    for (const uint64_t end = sim::Now() + 1'000'000; sim::Now() < end;) TextSetupApp->RunPass();
  };
  driver_.data[0] = 77;
  run_for_a_second();
  EXPECT_THAT(FocusedRow(), HasSubstr(" 77"));

  driver_.Update(Form(1, refreshed + Text(added)));
  run_for_a_second();
  EXPECT_THAT(Screen(), HasSubstr("Added row"));
}

}  // namespace
