// The option list, the combo box and the markup of their options.

#include "platform/format.h"
#include "tests/host/toolkit/widgets/stage.h"
#include "toolkit/containers/titled_panel.h"
#include "toolkit/containers/vertical_list.h"
#include "toolkit/widgets/combo_box.h"
#include "toolkit/widgets/list_item.h"
#include "toolkit/widgets/option_list.h"
#include "toolkit/widgets/option_markup.h"

namespace {

using Options = Stage;

const Attributes kField =
    Attributes{{kFontSize, 14}, {kDropButtonWidth, 24}, {kDropButtonHeight, 24}} + kTakesFocus;

std::vector<std::u16string> Numbered(int count) {
  std::vector<std::u16string> options;
  for (int i = 0; i < count; ++i) options.push_back(Format(u"Option %d", i));
  return options;
}

bool IsInside(const gfx::IRect& inner, const gfx::IRect& outer) {
  return inner.Intersect(outer) == inner;
}

TEST(OptionMarkup, IsReadAtFixedPositionsAndNeverPastTheText) {
  const auto colored = ParseColorMarkup(u"[:C,03,FF0000ff,FFFFFF00]Abcdef");
  ASSERT_TRUE(colored);
  EXPECT_EQ(colored->text, u"Abc");
  EXPECT_EQ(colored->text_color, 0xFF000000) << "small letters count as 0";
  EXPECT_EQ(colored->background_color, 0xFFFFFF00);
  EXPECT_EQ(ParseColorMarkup(u"[:C,FF,FF0000FF,FFFFFF00]Ab")->text, u"Ab");
  EXPECT_EQ(ParseStatusMarkup(u"[:S,FF,R,000]Hot")->text, u"Hot");
  EXPECT_FALSE(ParseStatusMarkup(u"[:N,03,R,000]Hot"));
  for (const std::u16string_view cut : {u"", u"[:", u"[:C,03,FF00"}) {
    EXPECT_FALSE(ParseColorMarkup(cut) || ParseStatusMarkup(cut) || IsMarkedOptionText(cut));
  }
}

TEST_F(Options, ListOf300ScrollsToItsLastRow) {
  auto* list = Listen(Add<COptionListControl>(Box(100, 100, 300, 0) + kField));
  BindOptions(list, Numbered(300));
  EXPECT_EQ(RectOf(list).height(), 10 * RectOf(list->row(0)).height() + 8);
  Focus(list);
  Press({SCAN_PAGE_DOWN});
  EXPECT_EQ(list->FocusedIndex(), 19u);
  Press({SCAN_PAGE_UP});
  EXPECT_EQ(list->FocusedIndex(), 0u);

  Press({SCAN_END, SCAN_DOWN});
  EXPECT_TRUE(IsInside(RectOf(list->row(299)), RectOf(list)));
  rig.Type(u"\r");
  Click(list->row(295));
  EXPECT_EQ(TakeEvents(), (Events{"activate 299", "activate 295"}));

  BindOptions(list, Numbered(2), /*index=*/-1);
  rig.Settle();
  EXPECT_TRUE(IsInside(RectOf(list->row(0)), RectOf(list)));
  rig.Type(u"\r");
  EXPECT_EQ(TakeEvents(), Events{"activate 0"});
  EXPECT_TRUE(rig.MatchesFullRepaint());
}

TEST_F(Options, ListStepsRoundItsChoicesAndCancels) {
  auto* list = Listen(Add<COptionListControl>(Box(100, 100, 300, 0) + kField +
                                              Attributes{{kReportOutsideRelease, true}}));
  BindOptions(list, {u"Off", u"On", u"[:N,00,B,000]"});
  Focus(list);
  rig.Type(u"++-\r");
  EXPECT_EQ(TakeEvents(), (Events{"activate 1", "activate 0", "activate 1", "activate 1"}));

  Press({SCAN_UP, SCAN_ESC});
  rig.Type(u"\r");
  Click(list->row(0));
  rig.Click(800, 600);
  EXPECT_EQ(TakeEvents(), (Events{"cancel", "activate 1", "activate 0", "cancel"}));
}

TEST_F(Options, ComboBoxChoosesByKeys) {
  auto* combo = Listen(Add<CComboBoxControl>(Box(100, 100, 300, 30) + kField));
  auto* below = Add<CComboBoxControl>(Box(100, 140, 300, 30) + kField);
  BindOptions(combo, Numbered(30), 29);
  Focus(combo);
  rig.Type(u"\r");
  EXPECT_FALSE(TimedRefreshFlag);
  EXPECT_TRUE(IsInside(RectOf(combo->drop_down()->row(29)), RectOf(combo->drop_down())));
  Press({SCAN_UP, SCAN_ESC});
  EXPECT_TRUE(TimedRefreshFlag);
  rig.Type(u"+-\r");
  Press({SCAN_HOME, SCAN_DOWN});
  rig.Type(u"\r");
  EXPECT_EQ(TakeEvents(), (Events{"activate 0", "activate 28", "activate 1"}));
  EXPECT_FALSE(combo->IsOpen());
  EXPECT_EQ(combo->GetView()->GetNextSibling(), below->GetView());

  SetState(combo, CONTROL_STATE::kDisabled);
  rig.Type(u"+\r");
  Click(combo);
  EXPECT_FALSE(combo->IsOpen());
  EXPECT_EQ(TakeEvents(), Events{});
}

TEST_F(Options, ComboBoxInAListOpensWhereThereIsRoomAndLeavesTheRowsInOrder) {
  auto* list = Add<CVerticalListContainer>(Box(0, 100, 600, 300));
  std::vector<CComboBoxControl*> combos;
  for (int i = 0; i < 10; ++i) {
    auto* row = Add<CTitledPanelContainer>(list, {{kWidth, 600}, {kFitHeight, true}});
    combos.push_back(Listen(Add<CComboBoxControl>(row, Box(0, 0, 300, 30) + kField)));
    BindOptions(combos.back(), Numbered(8));
  }
  Focus(combos[0]);
  for (const int i : {0, 5, 9}) {
    const gfx::IRect box = RectOf(combos[i]);
    ClickAt(combos[i], 285, 15);  // The button.
    const gfx::IRect drop_down = RectOf(combos[i]->drop_down());
    EXPECT_TRUE(i == 0 ? drop_down.top == box.bottom + 2 : drop_down.bottom == box.top - 6);
    EXPECT_TRUE(IsInside(drop_down, RectOf(list)));
    EXPECT_EQ(RectOf(combos[i]), box);
    Click(combos[i]->drop_down()->row(3));
    EXPECT_EQ(TakeEvents(), Events{"activate 3"});
  }

  Click(combos[4]);
  rig.Click(800, 600);
  EXPECT_FALSE(combos[4]->IsOpen());
  Press({SCAN_DOWN});
  EXPECT_EQ(FocusedControl(), combos[5]);
  EXPECT_TRUE(rig.MatchesFullRepaint());

  on_event = [&](ItemEvent&) { list->GetView()->RemoveFromParent(); };
  rig.Type(u"\r\r");
  EXPECT_EQ(FocusedControl(), nullptr);
  EXPECT_TRUE(TimedRefreshFlag);
}

// Where the room above and below is short of a page, the list shows what whole rows fit, at its
// start as at its end.
TEST_F(Options, ComboBoxWithoutRoomForAPageShowsWholeRows) {
  auto* list = Add<CVerticalListContainer>(Box(0, 100, 600, 330));
  std::vector<CComboBoxControl*> combos;
  for (int i = 0; i < 11; ++i) {
    auto* row = Add<CTitledPanelContainer>(list, {{kWidth, 600}, {kFitHeight, true}});
    combos.push_back(Add<CComboBoxControl>(row, Box(0, 0, 300, 30) + kField));
    BindOptions(combos.back(), Numbered(30));
  }
  for (const int i : {0, 4, 5, 6, 10}) {
    Focus(combos[i]);
    rig.Type(u"\r");
    const COptionListControl* drop_down = combos[i]->drop_down();
    const gfx::IRect shown =
        drop_down->row(0)->GetView()->GetParent()->GetParent()->GetScreenRect();
    for (const uint16_t key : {SCAN_HOME, SCAN_END}) {
      Press({key});
      int whole = 0;
      for (size_t row = 0; row < drop_down->RowCount(); ++row) {
        const gfx::IRect line = RectOf(drop_down->row(row));
        const gfx::IRect part = line.Intersect(shown);
        EXPECT_TRUE(part.empty() || part == line) << "combo " << i << ", row " << row;
        whole += part == line;
      }
      EXPECT_GE(whole, 1);
      EXPECT_TRUE(IsInside(RectOf(drop_down), RectOf(list)));
    }
    rig.Type(u"\r");
  }
}

TEST_F(Options, ComboBoxShowsMarkupOnlyWhileItIsBound) {
  auto* combo =
      Add<CComboBoxControl>(Box(100, 100, 300, 30) + kField + Attributes{{kTextColor, 0xFF111111}});
  const struct {
    std::vector<std::u16string> options;
    std::u16string text;
    gfx::Color color;
  } kCases[] = {
      {{u"Monitor", u"Ignore", u"[:S,05,R,000]97 °C and more"}, u"97 °C", 0xFFFF0037},
      {{u"Monitor", u"Ignore", u"[:N,05,R,000]97 °C"}, u"Monitor", 0xFF111111},
      {{u"[:C,04,FF00FF00,FF000000]Good"}, u"Good", 0xFF00FF00},
      {{u"[:C"}, u"[:C", 0xFF111111},
  };
  for (const auto& each : kCases) {
    BindOptions(combo, each.options);
    EXPECT_EQ(combo->label()->text(), each.text);
    EXPECT_EQ(combo->label()->GetView()->GetForegroundColor(), each.color);
  }
}

}  // namespace
