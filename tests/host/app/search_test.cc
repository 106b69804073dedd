// F9: finding questions and editing them among the results.

#include <gmock/gmock.h>

#include "app/search/question_search.h"
#include "tests/host/app/setup_rig.h"
#include "tests/host/firmware/console.h"
#include "tests/host/firmware/firmware.h"

namespace {

using Search = SetupTest;

TEST_F(Search, FindsOnlyOrdinaryQuestionsWithAValueWhateverTheCase) {
  // Stored before Enter, which enumerates the boot options, so that the query "Boot Option" has a
  // question that it must leave out.
  AddBootOption(1, u"Disk");
  Enter();
  const struct {
    const char16_t* query;
    std::vector<std::string> prompts;
  } kCases[] = {
      {u"sAtA mO", {"SATA Mode"}},
      {u"asset", {"Asset Tag"}},
      {u"boot d", {"Boot Delay (s)", "Boot Device Control"}},
      {u"CPU Offset", {"CPU Offset Mode Sign", "CPU Offset Voltage"}},  // Both are suppressed.
      {u"SATA Configuration", {}},                                      // A link.
      {u"Password", {}},
      {u"Boot Option", {}},  // A list, and a question of a form that is left out.
  };
  for (const auto& test : kCases) {
    std::vector<std::string> prompts;
    for (const RowControl& row : SearchQuestions(test.query)) {
      prompts.push_back(sim::ToUtf8(row.Prompt()));
    }
    // Whole vectors are compared, so the order of the results counts as well as their number.
    EXPECT_EQ(prompts, test.prompts) << sim::ToUtf8(test.query);
  }
}

TEST_F(Search, SaysWhyThereIsNothingToShowAndStaysOpen) {
  Enter();
  Press(SCAN_F9);
  // The box keeps its text between the cases. The first submits nothing, the second a single "x",
  // and the third adds "%s" to that "x", hence 'X%S' in the message. The percent sign also shows
  // that the query is not taken for a format.
  const std::pair<const char16_t*, const char*> kCases[] = {
      {u"\r", "A query requires a minimum of two characters."},
      {u"x\r", "A query requires a minimum of two characters."},
      {u"%s\r", "Your Search 'X%S' did not match any results."}};
  for (const auto& [keys, message] : kCases) {
    Type(keys);
    EXPECT_TRUE(Shows(message)) << message;
    Type(u"\r");
  }
  // The backspaces erase the "x%s" that the cases above left, and the button submits the query
  // this time in place of Enter.
  Type(u"\b\b\b4");
  Click("OK");
  EXPECT_TRUE(Shows("SATA6G_4"));
  EXPECT_TRUE(rig().MatchesFullRepaint());
}

TEST_F(Search, AResultIsEditedInPlaceAndEscapeRestoresThePage) {
  Enter();
  OpenTab("Boot");
  Focus("Boot Delay (s)");
  Press(SCAN_F9);
  Type(u"delay\r");
  // End goes to the last result. The assertion stops the test before it could type a number into
  // another row.
  Press(SCAN_END);
  ASSERT_EQ(Focused(), "Boot Delay (s)");
  Type(u"12\r");
  // None of these keys may leave the results or open something over them, so the text of the
  // search page is still found afterwards.
  for (const uint16_t key : {SCAN_F9, SCAN_F3, SCAN_F10}) Press(key);
  EXPECT_TRUE(Shows("limited to English"));

  Press(SCAN_ESC);
  EXPECT_EQ(Focused(), "Boot Delay (s)");
  // The value was typed among the results, yet the row of the page shows it, so both edit the same
  // setting.
  EXPECT_EQ(ValueOf("Boot Delay (s)"), "12");
  // Escape takes back whatever F10 opened, and the Boot page must be there again.
  Press(SCAN_F10);
  Press(SCAN_ESC);
  EXPECT_TRUE(Shows("Boot Override"));
}

TEST_F(Search, ResultsAppearWhenTheirConditionAllows) {
  Enter();
  Click("Search(F9)");
  Type(u"LAN \r");
  ASSERT_EQ(Focused(), "LAN Controller");
  EXPECT_TRUE(Shows("LAN Option ROM"));
  // Enter changes LAN Controller, on which the other row depends. The results must drop that row
  // at once, without a new search.
  Type(u"\r");
  EXPECT_FALSE(Shows("LAN Option ROM"));
  Click("Exit");
  EXPECT_EQ(Focused(), "System Language");
}

TEST_F(Search, ReturnsToLumoModeWhenItWasOpenedThere) {
  Enter();
  Press(SCAN_F7);
  const std::vector<std::string> before = Texts();
  Press(SCAN_F9);
  Type(u"LAN \r");
  // Time passes with the results open, so that whatever runs periodically gets its chance to
  // disturb the page that Escape returns to.
  rig().RunFor(3000);
  Press(SCAN_ESC);
  EXPECT_EQ(Texts(), before);
  EXPECT_TRUE(rig().MatchesFullRepaint());
}

}  // namespace
