// Geometry, layout, searches, and the control that builds on them.

#include <gtest/gtest.h>

#include "tests/host/toolkit/rig.h"
#include "toolkit/control/control.h"
#include "toolkit/input/focus_chain.h"

namespace {

using enum CONTROL_ATTRIBUTE;
using gfx::IRect;

// Stacks the visible children, and counts its work.
struct ColumnLayout : CLayout {
  void Arrange(CView* view) override {
    int y = 0;
    for (CView* child : view->Children()) {
      if (!child->GetVisible()) continue;
      // The child gets the old `y`, and `y` moves on by its height: heights of 10, 20 and 30 give
      // 0, 10 and 30. A hidden child takes no room and is not counted.
      child->SetY(std::exchange(y, y + child->GetHeight()));
      ++placements;
    }
  }

  // Adds up over all runs of Arrange, so it shows how often the layout was repeated.
  int placements = 0;
};

// The tree hangs from a root of its own without a rig, so these tests look at geometry and focus
// with no loop or display behind them.
class Views : public testing::Test {
 protected:
  static CView* AddBox(CView* parent, int x, int y, int width, int height) {
    CView* view = parent->AddView();
    view->SetPosition(x, y);
    view->SetSize(width, height);
    return view;
  }

  Ref<CView> root = MakeRef<CView>();
};

TEST_F(Views, ALayoutAndAFitFollowTheChildren) {
  root->SetFitHeight(true);
  ColumnLayout* layout = root->UseLayout<ColumnLayout>();
  CView* first = AddBox(root.get(), 0, 0, 50, 10);
  CView* second = AddBox(root.get(), 0, 0, 50, 20);
  CView* third = AddBox(root.get(), 0, 0, 50, 30);
  EXPECT_EQ(root->GetBounds(), (IRect{0, 0, 0, 60}));

  second->SetVisible(false);
  EXPECT_EQ(std::pair(third->GetY(), root->GetHeight()), std::pair(10, 40));
  // The front is the end of the child order, so the layout now places `third` at 0 and `first`
  // below its 30 pixels.
  first->BringToFront();
  root->Relayout();
  EXPECT_EQ(first->GetY(), 30);
  // A child leaves between the reordering and RestoreOrder, which must still put the remaining two
  // back in the order of their creation.
  second->RemoveFromParent();
  layout->RestoreOrder(root.get());
  EXPECT_EQ(std::pair(first->GetY(), third->GetY()), std::pair(0, 10));
  third->RemoveFromParent();
  EXPECT_EQ(root->GetHeight(), 10);
}

TEST_F(Views, RowsUnderAHoldArePlacedInLinearTime) {
  constexpr int kRows = 1000;
  root->SetFitHeight(true);
  const ColumnLayout* layout = root->UseLayout<ColumnLayout>();
  {
    // Puts the layout off until the scope ends. Placing all rows again after each addition would
    // take about 500,000 placements.
    const LayoutHold hold(root.get());
    for (int i = 0; i < kRows; ++i) AddBox(root.get(), 0, 0, 50, 10);
  }
  EXPECT_EQ(root->GetHeight(), kRows * 10);
  root->GetFirstChild()->SetHeight(20);
  // The last row moves from 9,990 to 10,000 because the first grew by 10. The limit below covers
  // this second layout as well as the one after the hold.
  EXPECT_EQ(root->GetLastChild()->GetY(), kRows * 10);
  EXPECT_LE(layout->placements, 4 * kRows);
}

TEST_F(Views, AlignmentFollowsBothSizesAndEndsWhenItFightsAFit) {
  CView* child = AddBox(root.get(), 0, 0, 20, 20);
  child->SetMarginY(5);
  child->SetHAlign(Align::kCenter);
  child->SetVAlign(Align::kEnd);
  root->SetSize(100, 100'000);
  child->SetWidth(31);
  // Centring gives (100 - 31) / 2 = 34, rounded down. The end is 100,000 - 20 - 5 = 99,975, a
  // coordinate that sixteen bits could not hold.
  EXPECT_EQ(child->GetScreenRect(), IRect::FromXywh(34, 99'975, 31, 20));
  // Now the root takes its size from a child whose place depends on the root's size. The fit has
  // to come to an end instead of going round.
  root->SetFitBoth(true);
  root->FitToChildren();
  EXPECT_EQ(root->GetWidth(), 31);
}

TEST_F(Views, HitTestsRespectOrderClipsAndPointerFlags) {
  root->SetSize(500, 500);
  CView* button = AddBox(root.get(), 10, 10, 100, 100);
  CView* overhang = AddBox(button, 90, 90, 50, 50);
  CView* label = AddBox(root.get(), 10, 10, 50, 50);
  button->SetAcceptsPointer(true);
  overhang->SetAcceptsPointer(true);
  // The label was added last and lies on top, but it does not accept the pointer, so the second
  // search passes through it to the button.
  EXPECT_EQ(root->ChildAtPoint(20, 20, HitMode::kAnyView), label);
  EXPECT_EQ(root->ChildAtPoint(20, 20, HitMode::kAcceptsPointer), button);
  // The button ends at 110 and the overhang reaches from 100 to 150, so this point is on the child
  // but outside its parent. Once the button clips, only the root is left there.
  EXPECT_EQ(root->ChildAtPoint(130, 130, HitMode::kAcceptsPointer), overhang);
  button->SetClipChildren(true);
  EXPECT_EQ(root->ChildAtPoint(130, 130, HitMode::kAcceptsPointer), root.get());
  // Right edges are exclusive: a root 500 wide ends before x = 500.
  EXPECT_EQ(root->ChildAtPoint(500, 0, HitMode::kAnyView), nullptr);

  overhang->RevealInClipParent();
  // The overhang ended 40 pixels beyond the button on both axes and is moved back by just that
  // much, from 100 to 60.
  EXPECT_EQ(overhang->GetScreenRect(), (IRect{60, 60, 110, 110}));
}

// Remembers the focus as containers do, and logs the other codes.
class Container : public CControl {
 public:
  using CControl::CControl;
  using CControl::ScrollItemIntoView;

  void Notify(CONTROL_NOTIFY code) override {
    // Codes other than kFocusEntered are logged and end here, so the log never holds the entering
    // itself.
    if (code != CONTROL_NOTIFY::kFocusEntered) return codes.push_back(code);
    RememberFocus();
    GetView()->SelectInnermost();
  }

  std::vector<CONTROL_NOTIFY> codes;
};

CControl* AddFocusable(CView* parent, CONTROL_STATE state = CONTROL_STATE::kNormal) {
  auto* control = parent->Add<CControl>();
  control->SetViewFocusable(true);
  control->SetState(state);
  // Comes after the flag and the state, so that the refresh sees both.
  control->RefreshFocusable();
  return control;
}

TEST_F(Views, ContainersRememberAndSelectTheFocusedDescendant) {
  auto* outer = root->Add<Container>();
  auto* inner = outer->ContentView()->Add<Container>();
  outer->GetView()->SetSelectionEnabled(true);
  AddFocusable(inner->ContentView(), CONTROL_STATE::kDisabled);
  CControl* first = AddFocusable(inner->ContentView());
  CControl* second = AddFocusable(inner->ContentView());
  AddFocusable(inner->ContentView(), CONTROL_STATE::kHidden);
  // The disabled control at the front and the hidden one at the end are passed over, from either
  // direction.
  EXPECT_EQ(CView::FindFocusableForward(root.get()), first->GetView());
  EXPECT_EQ(CView::FindFocusableBackward(root.get()), second->GetView());

  FocusFirstItem();
  SetKeyboardFocus(second->GetView());
  // The same search now gives `second`, since the containers remember where the focus was.
  EXPECT_EQ(CView::FindFocusableForward(root.get()), second->GetView());
  EXPECT_TRUE(second->Selected() && !first->Selected());
  EXPECT_TRUE(second->OnKey(KEY_ACTION::kPageDown));
  EXPECT_FALSE(second->OnKey(KEY_ACTION::kSelect));
  // kFocusLeft stems from the step from `first` to `second`. The page key reached the container,
  // while kSelect was neither handled nor logged.
  EXPECT_EQ(inner->codes, (std::vector{CONTROL_NOTIFY::kFocusLeft, VIEW_ACTION::kPageDown}));

  second->GetView()->RemoveFromParent();
  // The remembered view is gone, so the search falls back to the first that can take the focus.
  EXPECT_EQ(CView::FindFocusableForward(root.get()), first->GetView());
}

TEST_F(Views, MarginsKeepAFittedControlSteady) {
  auto* control = root->Add<CControl>();
  const ITEM_PROPERTY attributes[] = {
      {kFitBoth, true}, {kWidth, 100}, {kHeight, 40}, {kMarginX, 8}, {kMarginY, 5}};
  control->ApplyAttributes(attributes);
  control->GetView()->FitToChildren();
  // The margins are taken off inside: 100 - 2 * 8 = 84 by 40 - 2 * 5 = 30. Fitting adds them again
  // and must arrive at the same 100 by 40, or the control would creep with each fit.
  EXPECT_EQ(control->ContentView()->GetScreenRect(), (IRect{8, 5, 92, 35}));
  control->ContentView()->SetHeight(60);
  EXPECT_EQ(control->GetView()->GetBounds(), (IRect{0, 0, 100, 70}));
}

TEST(Control, PaintsTheFrameOfItsLookAndKeepsTheColourForAZero) {
  ToolkitRig rig;
  CControl* control = AddFocusable(rig.page_layer());
  const ITEM_PROPERTY attributes[] = {
      {kWidth, 100},
      {kHeight, 40},
      {kDrawFill, true},
      {kDrawBorder, true},
      {kFillColor, 0xFF0000FF},
      {kFillColorFocused, 0xFF00FF00},
      {kFillColorDisabled, 0},
      {kBorderColor, 0xFFFF0000},
  };
  control->ApplyAttributes(attributes);
  const auto fill = [&] {
    control->ApplyStateLook();
    rig.Settle();
    return rig.PixelAt(50, 20);
  };
  EXPECT_EQ(fill(), 0x0000FFu);
  // The line may be spread over two rows of pixels, so their red is added up. The row above them
  // must still be untouched.
  EXPECT_GT(gfx::RedOf(rig.PixelAt(50, 2)) + gfx::RedOf(rig.PixelAt(50, 3)), 100u);
  EXPECT_EQ(rig.PixelAt(50, 1), 0u);
  FocusFirstItem();
  EXPECT_EQ(fill(), 0x00FF00u);
  control->SetState(CONTROL_STATE::kDisabled);
  // The disabled fill is 0, which stands for no colour of its own, so the green of the focus
  // remains.
  EXPECT_EQ(fill(), 0x00FF00u);
  control->SetState(CONTROL_STATE::kHidden);
  EXPECT_EQ(fill(), 0u);
}

TEST(Control, ScrollingKeepsUpWithARepeatingKey) {
  ToolkitRig rig;
  auto* list = rig.page_layer()->Add<Container>();
  list->GetView()->SetSize(100, 100);
  CView* content = list->ContentView()->AddView();
  CView* row = content->AddView();
  row->SetSize(100, 20);
  // The row moves on every 30 ms, before the last scroll has ended. Its top may reach the list's
  // lower edge but not pass it, so the lag never exceeds one row.
  for (int y = 100; y <= 400; y += 20) {
    row->SetY(y);
    list->ScrollItemIntoView(content, row, list->ContentView(), 5, Orientation::kVertical,
                             ScrollEdge::kEnd);
    rig.RunFor(30);
    EXPECT_LE(row->GetScreenY(), 100);
  }
  rig.Settle();
  // At rest the row ends 5 pixels above the lower edge: 100 - 20 - 5 = 75.
  EXPECT_EQ(row->GetScreenY(), 75);
}

// The type decides how many bits count: 0x1FF as a kUint8 is 255, and 0xFFFB as a kInt16 is -5.
// Hexadecimal shows the number after its sign has been extended, hence the sixteen digits. A value
// that does not suit its type, or an empty one, gives empty text.
TEST(BoundValues, AreShownByTypeAndFormat) {
  using enum BOUND_VALUE_TYPE;
  using enum NumberFormat;
  const auto number = BoundValue::Number;
  const BoundValue time = BoundValue::Time({2024, 3, 7, 9, 5, 59});
  const struct {
    BoundValue value;
    BOUND_VALUE_TYPE type;
    NumberFormat format;
    std::u16string text;
  } kCases[] = {
      {number(0x1FF), kUint8, kSigned, u"255"},
      {number(0xFFFB), kInt16, kSigned, u"-5"},
      {number(0xFFFB), kInt16, kHexadecimal, u"FFFFFFFFFFFFFFFB"},
      {number(UINT64_MAX), kUint64, kUnsigned, u"18446744073709551615"},
      {number(1ull << 63), kInt64, kSigned, u"-9223372036854775808"},
      {number(2), kBoolean, kSigned, u"1"},
      {time, kDate, kSigned, u"03/07/2024"},
      {time, kTime, kSigned, u"09:05:59"},
      {time, kHourMinute, kSigned, u"09:05"},
      {BoundValue::Text(u"text"), kDisplayText, kSigned, u"text"},
      {number(1), kDate, kSigned, u""},
      {{}, kUint8, kSigned, u""},
  };
  for (const auto& test : kCases) {
    // The distance from the start of the array names the failing case by its index.
    EXPECT_TRUE(GetBoundValueText(test.value, test.type, test.format) == test.text)
        << &test - kCases;
  }
}

// Signed text may start with a space and a plus and ends at the first character that is no digit,
// whereas hexadecimal text is refused for one wrong character. Empty signed text is 0. Numbers one
// beyond the range are refused instead of wrapping round, and so is a minus for an unsigned
// number.
TEST(BoundValues, AreReadOverTheFullSixtyFourBits) {
  using enum NumberFormat;
  const struct {
    std::u16string text;
    NumberFormat format;
    std::optional<uint64_t> number;
  } kCases[] = {
      {u" +12abc", kSigned, 12},
      {u"", kSigned, 0},
      {u"-9223372036854775808", kSigned, 1ull << 63},
      {u"9223372036854775808", kSigned, std::nullopt},
      {u"18446744073709551615", kUnsigned, UINT64_MAX},
      {u"18446744073709551616", kUnsigned, std::nullopt},
      {u"-1", kUnsigned, std::nullopt},
      {u"FfFFFFFFFFFFFFF1", kHexadecimal, 0xFFFFFFFFFFFFFFF1},
      {u"10000000000000000", kHexadecimal, std::nullopt},
      {u"1g", kHexadecimal, std::nullopt},
  };
  for (const auto& test : kCases) {
    EXPECT_EQ(ParseBoundValueText(test.text, test.format), test.number) << &test - kCases;
  }
}

}  // namespace
