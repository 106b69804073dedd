#include <gmock/gmock.h>

#include "core/screen/text_drawing.h"
#include "engine/post/post_hot_keys.h"
#include "engine/post/text_popups.h"
#include "forms/text/input_popup.h"
#include "forms/text/message_box.h"
#include "generated/strings.h"
#include "tests/host/engine/text/typist.h"
#include "tests/host/firmware/board_forms.h"

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using Kind = LIST_POPUP_ITEM::Kind;

class TextPopups : public testing::Test {
 protected:
  TextPopups() {
    sim::LoadBoardForms();
    sim::InstallTextConsole();
    sim::InstallKeyCode();
    DrawStringAt(40, 15, u"what lies under the popup", kDefaultAttribute);
    MarkAllRowsDirty();
    FlushScreen();
    before_ = sim::console().Text();
  }

  void TearDown() override {
    EXPECT_TRUE(typist_.done());
    EXPECT_EQ(sim::console().Text(), before_);
  }

  EFI_STATUS Select(std::span<LIST_POPUP_ITEM> items, std::u16string_view keys, uint16_t& index) {
    typist_.WillType(keys);
    return PopupSelectList(nullptr, STR_WARNING, 0, items.data(), items.size(), &index);
  }

  static size_t Count(const std::string& screen, const std::string& text) {
    size_t count = 0;
    for (size_t at = 0; (at = screen.find(text, at)) != screen.npos; ++at) ++count;
    return count;
  }

  Typist typist_;
  std::string before_;
};

TEST_F(TextPopups, MessageBoxAnswersWithTheChosenButton) {
  const struct {
    ButtonLayout layout;
    std::u16string_view keys;
    uint8_t choice;
    const char* buttons;
  } kCases[] = {
      {ButtonLayout::kYesNo, u"\r", 0, "Yes +No"},
      {ButtonLayout::kYesNo, RIGHT RIGHT u"x\r", 1, "Yes +No"},
      {ButtonLayout::kOkCancel, RIGHT LEFT u"\r", 0, "Ok +Cancel"},
      {ButtonLayout::kOk, RIGHT u"\r", 0, "Ok"},
      {ButtonLayout::kOk, ESC, 1, "Ok"},
  };
  for (const auto& test : kCases) {
    uint8_t choice = 9;
    typist_.WillType(test.keys);
    EXPECT_EQ(ShowSimpleMessageBox(u"T", u"?", test.layout, &choice), EFI_SUCCESS);
    EXPECT_EQ(choice, test.choice);
    EXPECT_THAT(typist_.last_screen(), testing::ContainsRegex(test.buttons));
  }
}

TEST_F(TextPopups, OverlongTextsStayOnTheScreenWithTheButtons) {
  const std::u16string text(3000, u'x');
  typist_.WillType(u"\r");
  ShowSimpleMessageBox(text.c_str(), text.c_str(), ButtonLayout::kYesNo, nullptr);
  EXPECT_THAT(typist_.last_screen(),
              AllOf(HasSubstr("x... ┐"), HasSubstr("│" + std::string(43, 'x') + "│"),
                    HasSubstr("Yes"), HasSubstr("┘")));
}

TEST_F(TextPopups, BoxWithoutButtonsEndsOnAnyKeyOrOnlyOnItsExitKeys) {
  const POPUP_KEY f1 = {.scan_code = SCAN_F1};
  POPUP_KEY pressed;
  const auto show = [&](uint16_t exit_keys) {
    return ShowTextMessageBox(u"T", u"B", u"Status", BoxKind::kNote, ButtonLayout::kNone, nullptr,
                              0, &f1, exit_keys, nullptr, &pressed);
  };
  typist_.WillType(u"x");
  EXPECT_EQ(show(0), EFI_SUCCESS);
  EXPECT_THAT(typist_.last_screen(), HasSubstr("─ Status ─"));
  typist_.WillType(u"x\r" F1);
  EXPECT_EQ(show(1), EFI_SUCCESS);
  EXPECT_EQ(pressed.scan_code, SCAN_F1);
}

TEST_F(TextPopups, BadArgumentsAreRefused) {
  const EFI_STRING_ID ids[5] = {};
  const auto list_of = [&](uint16_t count) {
    return ShowTextMessageBox(u"T", u"B", nullptr, {}, ButtonLayout::kButtonList, ids, count,
                              nullptr, 0, nullptr, nullptr);
  };
  EXPECT_EQ(list_of(0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(list_of(5), EFI_UNSUPPORTED);
  EXPECT_EQ(ShowSimpleMessageBox(u"T", u"B", ButtonLayout{0x14}, nullptr), EFI_INVALID_PARAMETER);

  char16_t text[201] = {};
  TEXT_ENTRY_FIELD field = {STR_YES, 200, {}, false, text};
  EXPECT_EQ(ShowTextEntryPopup(kEnginePackage, STR_NO, &field, 0, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(ShowTextEntryPopup(kEnginePackage, STR_NO, &field, 1, nullptr), EFI_UNSUPPORTED);
}

TEST_F(TextPopups, ProgressGrowsInStepsAndItsHandleIsCleared) {
  void* popup = nullptr;
  const auto call = [&](PopupOperation operation, uint64_t percent = 0) {
    return ShowCallbackPopup(operation, u"T", std::u16string(60, u'x').c_str(), nullptr, percent,
                             &popup, nullptr);
  };
  ASSERT_EQ(call(PopupOperation::kOpen), EFI_SUCCESS);
  call(PopupOperation::kUpdate, 45);
  EXPECT_EQ(Count(sim::console().Text(), "█"), 15u);
  call(PopupOperation::kUpdate, 250);
  EXPECT_EQ(Count(sim::console().Text(), "█"), 43u);
  EXPECT_TRUE(sim::console().Shows("─100%─"));
  EXPECT_EQ(call(PopupOperation::kClose), EFI_SUCCESS);
  EXPECT_EQ(call(PopupOperation::kClose), EFI_UNSUPPORTED);
}

TEST_F(TextPopups, SecondInfoBoxReplacesTheFirstAndLeavesLaterOutputAlone) {
  const size_t events = sim::OpenEventCount();
  ShowInfoBox(u"T", u"The first, which is wider", 1, nullptr);
  ShowInfoBox(u"T", u"Second", 3, nullptr);
  DrawStringAt(0, 0, u"Later", kDefaultAttribute);
  MarkRowsDirty(0, 0);
  FlushScreen();
  before_.insert(0, "Later");

  sim::AdvanceTime(2'900'000);
  EXPECT_THAT(sim::console().Text(), AllOf(HasSubstr("Second"), Not(HasSubstr("first"))));
  sim::AdvanceTime(200'000);
  EXPECT_EQ(sim::OpenEventCount(), events);
}

TEST_F(TextPopups, KeysArriveAboveApplicationLevelAndPastTheHotKeyPoll) {
  StartHotKeyPoll();
  typist_.WillType(u"....\r");
  ShowSimpleMessageBox(u"T", u"B", ButtonLayout::kOk, nullptr);
  EXPECT_FALSE(SetupEntryRequested);

  const ScopedTpl level(TPL_CALLBACK);
  typist_.WillType(u"\r");
  EXPECT_EQ(ShowSimpleMessageBox(u"T", u"B", ButtonLayout::kOk, nullptr), EFI_SUCCESS);
}

TEST_F(TextPopups, ListPassesOverWhatCannotBeChosenAndKnowsHotKeys) {
  LIST_POPUP_ITEM items[] = {
      {.text = LIST_POPUP_ITEM::kHiddenText},
      {.text = STR_YES},
      {.text = LIST_POPUP_ITEM::kSeparatorText},
      {.text = STR_NO, .hot_key = {.character = u'n'}, .kind = Kind::kDisabled},
      {.text = STR_YES, .hot_key = {.character = u'y'}},
      {.text = STR_OK, .hot_key = {.scan_code = SCAN_F1}, .kind = Kind::kHiddenExitKey},
      {.text = STR_OK, .hot_key = {.scan_code = SCAN_F5}, .kind = Kind::kHidden},
  };
  const struct {
    uint16_t start;
    std::u16string_view keys;
    EFI_STATUS status;
    uint16_t index;
  } kCases[] = {
      {1, DOWN u"\r", EFI_SUCCESS, 4}, {1, UP UP u"\r", EFI_SUCCESS, 1},
      {3, u"\r", EFI_SUCCESS, 1},      {99, PAGE_DOWN u"\r", EFI_SUCCESS, 1},
      {1, u"ny", EFI_SUCCESS, 4},      {1, DOWN ESC, EFI_ABORTED, 4},
      {4, F1, EFI_ABORTED, 4},         {1, F5, EFI_SUCCESS, 6},
  };
  for (const auto& test : kCases) {
    uint16_t index = test.start;
    EXPECT_EQ(Select(items, test.keys, index), test.status) << &test - kCases;
    EXPECT_EQ(index, test.index) << &test - kCases;
  }
  uint16_t index = 0;
  EXPECT_EQ(Select(std::span(items).subspan(2, 2), u"", index), EFI_UNSUPPORTED);
}

TEST_F(TextPopups, ListFollowsWhatACallbackDoesToItsItems) {
  static LIST_POPUP_ITEM items[] = {{.text = STR_YES}, {.text = STR_NO, .kind = Kind::kHidden}};
  items[0].callback = [](uint64_t, void*, uint16_t*, uint64_t) {
    items[0].kind = Kind::kDisabled;
    items[1] = {.text = STR_CANCEL};
  };
  uint16_t index = 0;
  EXPECT_EQ(Select(items, u"\r\r", index), EFI_SUCCESS);
  EXPECT_EQ(index, 1);
  EXPECT_THAT(typist_.last_screen(), HasSubstr("Cancel"));
}

TEST_F(TextPopups, LongListScrolls) {
  std::vector<LIST_POPUP_ITEM> items(25, {.text = STR_MONDAY});
  items.back().text = STR_SUNDAY;
  uint16_t index = 0;
  Select(items, UP u"\r", index);
  EXPECT_EQ(Count(typist_.last_screen(), "Monday"), 18u);
  EXPECT_THAT(typist_.last_screen(), testing::ContainsRegex("Sunday +▼"));
}

TEST_F(TextPopups, TextEntryFiltersMasksAndWritesOnlyWhenAccepted) {
  using Filter = TEXT_ENTRY_FIELD::Filter;
  char16_t number[4] = u"1";
  char16_t word[9] = {};
  TEXT_ENTRY_FIELD fields[] = {{STR_YES, 3, Filter::kDigits, false, number},
                               {STR_NO, 8, Filter::kCallback, true, word}};
  const auto enter = [&](std::u16string_view keys) {
    typist_.WillType(keys);
    return ShowTextEntryPopup(kEnginePackage, STR_OK, fields, 2,
                              [](uint16_t, char16_t key, const char16_t*) { return key != u'x'; });
  };
  EXPECT_EQ(enter(u"2\tab" ESC), EFI_ABORTED);
  EXPECT_EQ(std::u16string(number) + word, u"1");

  EXPECT_EQ(enter(u"a!k234\raxbé" HOME u"\b" END u"\r"), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(number) + word, u"12ab");
  EXPECT_THAT(typist_.last_screen(), AllOf(HasSubstr("Yes  [12 ]"), HasSubstr("No  [**      ]")));
}

TEST_F(TextPopups, InputPopupShowsATextLongerThanTheScreenIsWide) {
  TuiInputPopup popup(u"Title", 120);
  popup.SetText(std::u16string(100, u'a'));
  typist_.WillType(u"bc\b\r");
  EXPECT_EQ(popup.Ask()->view(), std::u16string(100, u'a') + u'b');
  EXPECT_THAT(typist_.last_screen(), HasSubstr("│" + std::string(12, 'a') + "b "));
}

}  // namespace
