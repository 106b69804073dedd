#include "core/boot/options.h"
#include "core/form_tables.h"
#include "core/passwords.h"
#include "forms/text/date_time_refresh.h"
#include "tests/host/engine/text/text_setup.h"
#include "tests/host/firmware/booting.h"

namespace {

using testing::AllOf;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class BoardPages : public TextSetup, public testing::WithParamInterface<TextGeometry> {
 protected:
  void SetUp() override {
    const char16_t* names[][2] = {{u"Boot0001", u"Disk"}, {u"Boot0002", u"Stick"}};
    constexpr uint8_t kEndOfPath[] = {0x7F, 0xFF, 4, 0};
    for (const auto& name : names) {
      sim::PutVariable(name[0], kGlobalVariableGuid, sim::LoadOption(1, name[1], kEndOfPath));
    }
    sim::PutVariable(u"BootOrder", kGlobalVariableGuid, {1, 0, 2, 0});
    sim::InstallCollation();
    EnumerateBootOptions();
    EnterSetup();
    Start(GetParam());
  }

  static uint64_t Number() { return GetControlNumber(Focused()); }
};
INSTANTIATE_TEST_SUITE_P(Screens, BoardPages,
                         testing::Values(TextGeometry{100, 31}, TextGeometry{80, 24}));

TEST_P(BoardPages, PageShowsTabsRowsHelpAndLegend) {
  OpenTab("Main");
  MoveTo("System Date");
  const std::u16string help = GetHiiString(Focused().hii_handle, Focused().help_id);
  ASSERT_FALSE(help.empty());
  EXPECT_THAT(Screen(), AllOf(ContainsRegex(" Main .* Advanced .* Boot "),
                              ContainsRegex("System Language +\\[English\\]"),
                              ContainsRegex("System Date +\\[Thursday 03/05/2026\\]"),
                              ContainsRegex("System Time +\\[14:07:33\\]"), HasSubstr("► Security"),
                              HasSubstr(sim::ToUtf8(help.substr(0, 12))), HasSubstr("ESC: Exit")));
}

TEST_P(BoardPages, OneOfAndCheckBoxChangeByListAndBySteps) {
  OpenTab("Advanced");
  Open("SATA Configuration");
  Open("SATA Mode");
  EXPECT_THAT(Screen(), AllOf(HasSubstr("│ AHCI"), HasSubstr("│ RAID")));
  Press(DOWN RIGHT ESC);
  EXPECT_EQ(Number(), 0u);
  EXPECT_FALSE(ResetPendingFlag);
  Press(u"\r" DOWN u"\r");
  EXPECT_EQ(Number(), 1u);
  EXPECT_TRUE(ResetPendingFlag);
  EXPECT_THAT(Screen(), AllOf(HasSubstr("[RAID]"), Not(HasSubstr("AHCI  "))));

  MoveTo("SATA6G_2");
  Press(u"-");
  EXPECT_EQ(Number(), 1u);
  EXPECT_THAT(FocusedRow(), HasSubstr("[Enabled]"));

  // With the controller off, the rest is grayed or hidden and the focus has nowhere to go.
  Press(HOME u"+" DOWN);
  EXPECT_THAT(FocusedRow(), ContainsRegex("SATA Controller.*Disabled"));
  EXPECT_THAT(Screen(), AllOf(HasSubstr("[RAID]"), Not(HasSubstr("SATA6G_2"))));
}

TEST_P(BoardPages, NumberAndStringAreTyped) {
  OpenTab("Advanced");
  Open("Onboard Devices");
  Press(END UP);
  EXPECT_THAT(FocusedRow(), HasSubstr(" 3f8"));
  Press(u"2Fx8\r-");
  EXPECT_EQ(Number(), 0x2F0u);
  Press(u"999");
  Press(u'\r', u"\r");
  EXPECT_THAT(typist_.last_screen(), HasSubstr("Invalid Input Range"));
  EXPECT_THAT(FocusedRow(), HasSubstr(" 2f0"));

  Press(DOWN);
  Press(u'\r', u"\b\b\b\b7\r");
  EXPECT_EQ(GetControlText(Focused()), u"VORN-7");
  Press(u'\r', u"x" ESC);
  EXPECT_THAT(FocusedRow(), AllOf(HasSubstr("VORN-7"), Not(HasSubstr("7x"))));
}

TEST_P(BoardPages, OrderedListKeepsItsMovesAndTheResetButtonUndoesThem) {
  OpenTab("Advanced");
  Open("PCI Express");
  Press(END u"\r" DOWN);
  const FORM_CONTROL list = Focused();
  Press(u"\r+---" ESC);
  EXPECT_THAT(GetControlBytes(list), ElementsAre(2, 3, 1));
  EXPECT_THAT(FocusedRow(), HasSubstr("[PCIEX1]"));
  Press(DOWN u"\r");
  EXPECT_THAT(GetControlBytes(list), ElementsAre(1, 2, 3));

  Press(ESC ESC);
  EXPECT_THAT(FocusedRow(), HasSubstr("► PCI Express"));
}

TEST_P(BoardPages, BootOptionsChangePlaces) {
  OpenTab("Boot");
  MoveTo("Boot Option #1");
  EXPECT_THAT(FocusedRow(), HasSubstr("[Disk]"));
  Press(u"+-");
  EXPECT_EQ(GetVariableCacheNumber(kVarBootOrder, 0, 4), 0x0001'0002u);
  EXPECT_THAT(Screen(), ContainsRegex("#1 +\\[Stick\\].*#2 +\\[Disk\\]"));
}

TEST_P(BoardPages, DateAndTimeStepAndRoll) {
  OpenTab("Main");
  MoveTo("System Date");
  Press(u"---\t\t1");
  EXPECT_THAT(FocusedRow(), HasSubstr("12/05/0261"));
  Press(ESC DOWN u"0");
  EXPECT_THAT(FocusedRow(), HasSubstr("[40:07:33]"));
  Press(u"8\t+" DOWN);
  const EFI_TIME& time = sim::state().time;
  EXPECT_THAT((std::vector<int>{time.Year, time.Month, time.Day, time.Hour, time.Minute}),
              ElementsAre(2026, 12, 5, 8, 8));

  RouteDateTimeMethods();
  Repaint();
  EXPECT_THAT(Screen(), AllOf(Not(HasSubstr("System Date")), HasSubstr("[08:08:33]")));
}

TEST_P(BoardPages, PasswordIsSetCheckedAndCleared) {
  OpenTab("Main");
  Open("Security");
  const struct {
    std::u16string_view keys;
    const char* last_screen;
    bool is_set;
  } kSteps[] = {
      {u"\r\r", "Invalid Password", false},
      {u"ab\r\r", "Invalid Input Range", false},
      {u"abc\rabd\r\r", "Invalid Password", false},
      {u"abc\rABC\r", "│***", true},
      {u"abd\r\r", "Invalid Password", true},
      {u"aBc\r\r" RIGHT u"\r" ESC, "Create New Password", true},
      {u"abc\r\r\r", "Clear Old Password", false},
  };
  for (const auto& step : kSteps) {
    Press(u'\r', step.keys);
    EXPECT_THAT(typist_.last_screen(), HasSubstr(step.last_screen));
    EXPECT_EQ(MatchPassword(u"abc") == ACCESS_LEVEL::kAdministrator, step.is_set);
    EXPECT_EQ(ControlStringIsSet(Focused()), step.is_set);
  }
}

TEST_P(BoardPages, EveryPageCanBeWalkedThrough) {
  for (const FORM_PAGE& page : FormPageTable) {
    TextSetupApp->OpenPage(page.number);
    Repaint();
    Press(DOWN PAGE_DOWN END UP PAGE_UP HOME);
    EXPECT_THAT(Screen(), AllOf(HasSubstr("ESC: Exit"), Not(HasSubstr(":--:"))));
  }
  TuiPageView(FormPageTable[kRootPage]).Paint();
  FlushScreen();
  EXPECT_THAT(Screen(), ContainsRegex("Load Fail-Safe Defaults.*Reset Without Saving"));
}

TEST_P(BoardPages, FunctionKeysClicksAndEscapeReachTheirCommands) {
  Press(F5);
  EXPECT_THAT(fake_setup.calls, ElementsAre("LoadDefaultsKey"));

  const bool wide = GetParam().columns == 100;
  const TextPointerEvent general_help = {wide ? 20u : 17u, 70, TextPointerEvent::Type::kLeftClick};
  Send(TUI_ACTION::Pointer(general_help), u"\r");
  EXPECT_THAT(typist_.last_screen(), AllOf(HasSubstr("─ General Help ─"), HasSubstr("│ESC: Exit")));

  Press(*ESC, ESC);
  EXPECT_FALSE(TextSetupApp->exit_requested());
  Press(*ESC, u"\r");
  EXPECT_TRUE(TextSetupApp->exit_requested());
}

}  // namespace
