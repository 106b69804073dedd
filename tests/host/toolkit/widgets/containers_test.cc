// Pages, lists, panels and trees: where children stand, and where the focus goes.

#include "tests/host/toolkit/widgets/stage.h"
#include "toolkit/containers/drag_flow.h"
#include "toolkit/containers/drag_list.h"
#include "toolkit/containers/horizontal_list.h"
#include "toolkit/containers/popup_page.h"
#include "toolkit/containers/setup_page.h"
#include "toolkit/containers/slide_panel.h"
#include "toolkit/containers/titled_panel.h"
#include "toolkit/containers/tree_node.h"
#include "toolkit/containers/vertical_list.h"
#include "toolkit/widgets/button.h"

namespace {

// Adds what the container tests share to the stage: rows of equal buttons, tree nodes, a drag that
// starts on a control, and a test for being fully visible.
class Containers : public Stage {
 protected:
  // The buttons come back in the order of their creation, so an index stands for the original
  // place even after a container has reordered them.
  std::vector<CButtonControl*> AddButtons(CControl* parent, int count, int width, int height) {
    std::vector<CButtonControl*> buttons;
    while (count-- > 0) buttons.push_back(Add<CButtonControl>(parent, Box(0, 0, width, height)));
    return buttons;
  }

  CTreeNodeContainer* AddNode(CControl* parent, bool has_expander) {
    const Attributes attributes = {{kWidth, 400}, {kFitHeight, true}, {kHasExpander, has_expander}};
    return Add<CTreeNodeContainer>(parent, attributes + kTakesFocus, u"Node");
  }

  void Drag(const CControl* control, int dx, int dy) {
    // The grip is 10 pixels inside the top left corner, so the control must be larger than that.
    // The rectangle is read once, since the control moves during the drag.
    const gfx::IRect from = RectOf(control);
    rig.Drag(from.left + 10, from.top + 10, from.left + 10 + dx, from.top + 10 + dy);
  }

  static bool IsInSight(const CControl* control, const CControl* viewport) {
    // A control that is cut off at an edge fails, because the intersection is then smaller than
    // the control.
    return RectOf(control).Intersect(RectOf(viewport)) == RectOf(control);
  }
};

TEST_F(Containers, PageMovesTheFocusByItsNavigationMode) {
  using enum NavigationMode;
  // Indices into `buttons`: one on the page, two in the region, and one more on the page after it.
  // The modes differ in which keys may leave the region and at which end, so the two outer buttons
  // show an exit and its direction.
  enum { kBefore, kFirst, kLast, kAfter };
  constexpr struct {
    NavigationMode mode;
    int from;
    uint16_t key;
    int to;
  } kCases[] = {
      {kRing, kLast, SCAN_DOWN, kFirst},          {kOpenEnded, kLast, SCAN_DOWN, kAfter},
      {kOpenEnded, kFirst, SCAN_LEFT, kBefore},   {kRow, kFirst, SCAN_DOWN, kFirst},
      {kRow, kLast, SCAN_RIGHT, kAfter},          {NavigationMode{9}, kLast, SCAN_UP, kLast},
      {kRingExitDown, kFirst, SCAN_DOWN, kAfter}, {kRingExitDown, kLast, SCAN_UP, kLast},
      {kRingExitUp, kLast, SCAN_UP, kBefore},     {kRingExitBoth, kLast, SCAN_RIGHT, kFirst},
      {kClosedRow, kFirst, SCAN_LEFT, kFirst},    {kClosedRow, kFirst, SCAN_RIGHT, kLast},
      {kTransparent, kFirst, SCAN_DOWN, kLast},   {kTransparent, kLast, SCAN_DOWN, kAfter},
  };
  std::vector<CButtonControl*> buttons = AddButtons(page, 1, 10, 10);
  auto* region = Add<CPageContainer>({});
  for (CControl* parent : {region, region, page})
    buttons.push_back(AddButtons(parent, 1, 10, 10)[0]);
  for (const auto& each : kCases) {
    region->ApplyAttributes(Attributes{{kNavigationMode, each.mode}});
    // Each case sets the focus anew and so does not depend on where the one before it ended.
    Focus(buttons[each.from]);
    rig.Press(each.key);
    EXPECT_EQ(FocusedControl(), buttons[each.to]) << "case " << &each - kCases;
  }
  // The last case left the focus on kAfter, the page's last button, so one more step down has to
  // come round to the first.
  Press({SCAN_DOWN});
  EXPECT_EQ(FocusedControl(), buttons[kBefore]) << "the outermost page always wraps";
  page->OnKey(KEY_ACTION::kEnd);
  EXPECT_EQ(FocusedControl(), buttons[kAfter]);
}

TEST_F(Containers, PopupKeepsTheKeysAndItsTimerToItself) {
  auto* popup = Listen(Add<CPopupPageContainer>({{kCloseTicks, 5}, {kCloseTicks, 30}}));
  const auto buttons = AddButtons(popup, 4, 10, 10);
  AddButtons(page, 1, 10, 10);
  // With the first button hidden, the ring consists of 1, 2 and 3. Down from 3 gives 1, then Tab
  // 2, Up 1 and Left 3. Escape is logged as "cancel" and leaves the focus alone.
  SetState(buttons[0], CONTROL_STATE::kHidden);
  Focus(buttons[3]);
  Press({SCAN_DOWN});
  EXPECT_EQ(FocusedControl(), buttons[1]);
  rig.Type(u"\t");
  Press({SCAN_UP, SCAN_LEFT, SCAN_ESC});
  EXPECT_EQ(FocusedControl(), buttons[3]);

  rig.RunFor(5500);
  // The popup goes before the second wait, and the log may hold just two timer events for both
  // waits together.
  popup->GetView()->RemoveFromParent();
  rig.RunFor(5000);
  EXPECT_EQ(TakeEvents(), (Events{"cancel", "timer", "timer"}));
}

TEST_F(Containers, PageTransitionsEndAtRestHoweverTheyAreInterrupted) {
  auto* tab = Add<CPageContainer>(Box(50, 0, 400, 400));
  // The second round starts while the first transition is still under way, and the fade below
  // interrupts the second in turn.
  for (int i = 0; i < 2; ++i) {
    tab->StartShowAnimation();
    rig.RunFor(200);
    EXPECT_GT(RectOf(tab).left, 50);
    EXPECT_FALSE(PageSettledFlag);
  }
  tab->StartShowAnimation(CPageContainer::Transition::kFadeOut);
  rig.RunFor(500);
  // The page is back at its own place although it was caught halfway, and it is opaque again
  // although hidden, so a later show does not begin with a faded page.
  EXPECT_EQ(RectOf(tab).left, 50);
  EXPECT_FALSE(tab->GetView()->GetVisible());
  EXPECT_EQ(tab->GetView()->GetAlpha(), gfx::kOpaque);
  EXPECT_TRUE(PageSettledFlag);
}

TEST_F(Containers, SetupPageSendsLeftAndRightToItsMenuBar) {
  // The tabs are 300 pixels wide in a bar of 250, so the bar has to scroll to show the one that a
  // key selects.
  auto* frame = Listen(Add<CVornSetupPageContainer>(Box(0, 0, 800, 600)));
  auto* bar = Add<CHorizontalListContainer>(
      frame, Box(0, 0, 250, 30) + Attributes{{kActivateOnMove, true}, {kSelectionEnabled, true}});
  const auto tabs = AddButtons(bar, 3, 100, 30);
  auto* list = Add<CVerticalListContainer>(Add<CPageContainer>(frame, {}), Box(0, 50, 400, 400));
  CButtonControl* row = AddButtons(list, 1, 400, 30)[0];
  const Ref<ControlItem> item = MakeRef<ControlItem>();
  row->SetItem(item.get());
  for (CButtonControl* tab : tabs) Listen(tab);
  on_event = [&](ItemEvent& event) {
    // An activated tab hands the focus to the row at once. The next arrow key is therefore pressed
    // inside the list and has to find its way to the bar through the frame. Events of other kinds
    // must name the row's item.
    if (event.kind == ITEM_EVENT_KIND::kActivate) return Focus(row);
    EXPECT_EQ(event.focused_item, item.get());
  };

  Focus(tabs[0]);
  // Left from the first tab wraps to the last, and Right wraps back.
  for (const auto& [key, tab] : {std::pair{SCAN_LEFT, 2}, {SCAN_RIGHT, 0}, {SCAN_RIGHT, 1}}) {
    rig.Press(key);
    EXPECT_EQ(TakeEvents(), (Events{"activate", "item"}));
    EXPECT_TRUE(tabs[tab]->Selected());
    EXPECT_TRUE(IsInSight(tabs[tab], bar));
  }
}

TEST_F(Containers, VerticalListKeepsTheFocusedRowInSight) {
  auto* list = Add<CVerticalListContainer>(Box(0, 100, 400, 220) + Attributes{{kStackSpacing, 10}});
  const auto rows = AddButtons(list, 300, 380, 40);
  SetState(rows[1], CONTROL_STATE::kHidden);
  SetState(rows[2], CONTROL_STATE::kDisabled);
  // Rows are 50 apart. The hidden row takes no room but the disabled one does, so rows[3] is third
  // from the top.
  EXPECT_EQ(RectOf(rows[3]).top, 100 + 2 * 50);

  Focus(rows[0]);
  // Each pair is a key and the row that must have the focus after it. The first Down goes from 0
  // to 3, past the hidden and the disabled row, and keys at either end stay where they are.
  const std::pair<uint16_t, int> steps[] = {
      {SCAN_PAGE_UP, 0}, {SCAN_DOWN, 3},   {SCAN_DOWN, 4},      {SCAN_DOWN, 5}, {SCAN_PAGE_DOWN, 6},
      {SCAN_END, 299},   {SCAN_DOWN, 299}, {SCAN_PAGE_UP, 292}, {SCAN_HOME, 0}, {SCAN_UP, 0}};
  for (const auto& [key, row] : steps) {
    rig.Press(key);
    // If no row has the focus, this gives 300, which none of the steps expects.
    EXPECT_EQ(std::ranges::find(rows, FocusedControl()) - rows.begin(), row);
    EXPECT_TRUE(IsInSight(rows[row], list)) << row;
  }
  Focus(rows[150]);
  rows[150]->GetView()->PostAction(VIEW_ACTION::kShowFocus);
  EXPECT_TRUE(IsInSight(rows[150], list));

  // Only rows 0 and 2 remain, 90 pixels in a list of 220, so nothing may stay scrolled away.
  for (int i = 3; i < 300; ++i) SetState(rows[i], CONTROL_STATE::kHidden);
  rig.Settle();
  EXPECT_TRUE(IsInSight(rows[0], list)) << "a list that shrinks scrolls back";
}

TEST_F(Containers, TheHoverFollowsTheRowsThatTheWheelScrollsUnderARestingPointer) {
  auto* list = Add<CVerticalListContainer>(Box(0, 100, 400, 200));
  const auto rows = AddButtons(list, 20, 380, 40);
  // Collects all rows that claim the pointer, so that a row which kept its hover after scrolling
  // away is noticed.
  const auto hovered = [&] {
    std::vector<int> over;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i]->PointerOver()) over.push_back(static_cast<int>(i));
    }
    return over;
  };
  const auto row_under_pointer = [&](int y) {
    const auto row = std::ranges::find_if(rows, [&](const CButtonControl* each) {
      return RectOf(each).top <= y && y < RectOf(each).bottom;
    });
    return static_cast<int>(row - rows.begin());
  };
  constexpr int kPointerY = 150;

  Focus(rows[0]);
  rig.MoveTo(100, kPointerY);
  // Rows are 40 high from 100 on, so the pointer at 150 is over the second, from 140 to 180.
  EXPECT_EQ(hovered(), std::vector{1});
  rig.Wheel(8);
  // Had nothing scrolled, the checks that follow would hold without any update of the hover, so
  // the test stops here.
  ASSERT_GT(list->HiddenAbove(), 0) << "the rows must have moved";
  EXPECT_EQ(hovered(), std::vector{row_under_pointer(kPointerY)});
  rig.Wheel(-8);
  EXPECT_EQ(hovered(), std::vector{1});

  rig.MoveTo(100, 50);
  EXPECT_EQ(hovered(), std::vector<int>{}) << "off the list";
  rig.Wheel(8);
  EXPECT_EQ(hovered(), std::vector<int>{});
}

TEST_F(Containers, VerticalListIsDraggedWithinItsLimits) {
  // 101 is a single pixel more than the list shows, the smallest content that can scroll.
  for (const int content : {101, 200}) {
    auto* list = Add<CVerticalListContainer>(Box(0, 300, 400, 100));
    const CButtonControl* row = AddButtons(list, 1, 380, content)[0];
    rig.Settle();
    // The drag covers 380 pixels, far more than there is to scroll, and the content must stop with
    // its end at the list's lower edge.
    rig.Drag(50, 390, 50, 10);
    EXPECT_EQ(RectOf(row).bottom, 400);
    EXPECT_EQ(rig.PixelAt(391, 399), 0xFFFFFFu) << "the thumb";
    // The row is 380 wide, which leaves x = 392 to the scroll bar. Pulling the thumb up brings the
    // start of the content back.
    rig.Drag(392, 380, 392, 20);
    EXPECT_EQ(RectOf(row).top, 300) << "dragging the thumb goes the other way";
    list->GetView()->RemoveFromParent();
  }
}

TEST_F(Containers, PanelPlacesChildrenAtTheFirstFreePlace) {
  const Attributes grid = {{kWidth, 250},      {kFitHeight, true},   {kLayoutStartX, 10},
                           {kLayoutStartY, 4}, {kLayoutSpacingX, 5}, {kLayoutSpacingY, 2}};
  auto* panel = Add<CTitledPanelContainer>(grid);
  const auto cells = AddButtons(panel, 3, 100, 20);
  // The second cell stands at 10 + 100 + 5 = 115. A third would end at 320, beyond the width of
  // 250, so it opens a row at 4 + 20 + 2 = 26. The height is both rows, their gap and 4 at either
  // end: 50.
  EXPECT_EQ(RectOf(cells[1]), gfx::IRect::FromXywh(115, 4, 100, 20));
  EXPECT_EQ(RectOf(cells[2]), gfx::IRect::FromXywh(10, 26, 100, 20));
  EXPECT_EQ(RectOf(panel).height(), 50);
  cells[0]->GetView()->RemoveFromParent();
  EXPECT_EQ(RectOf(panel).height(), 28);

  panel->ApplyAttributes(Attributes{{kAnchorMode, AnchorMode::kRingFromEnd}});
  // From the end, the last cell comes first and ends at 250 - 10 = 240; the one before it stands
  // to its left.
  EXPECT_EQ(RectOf(cells[2]).right, 240);
  EXPECT_EQ(RectOf(cells[1]).right, 125);
}

TEST_F(Containers, PanelLightsUpAndReportsTheFocus) {
  const Attributes colors = {{kBackgroundFocused, 0xFF000022}, {kBackgroundHover, 0xFF000033}};
  auto* panel = Listen(Add<CTitledPanelContainer>(Box(0, 0, 400, 30) + colors));
  CButtonControl* button = AddButtons(panel, 1, 100, 30)[0];
  AddButtons(page, 1, 1, 1);
  rig.MoveTo(button->GetView());
  // This point is on the panel but right of the 100 pixels of the button, so it shows the panel's
  // own background.
  EXPECT_EQ(rig.PixelAt(300, 15), 0x33u);
  Focus(button);
  // The pointer leaves before the colour of the focus is read, so that the hover plays no part in
  // it.
  rig.MoveTo(500, 500);
  EXPECT_EQ(rig.PixelAt(300, 15), 0x22u);
  Press({SCAN_DOWN});
  EXPECT_EQ(rig.PixelAt(300, 15), 0u);
  EXPECT_EQ(TakeEvents(), (Events{"row", "row 3"}));
}

TEST_F(Containers, TreeWalksItsShownNodes) {
  auto* list = Add<CVerticalListContainer>(Box(0, 0, 400, 300));
  auto* root = AddNode(list, true);
  auto* disabled = AddNode(root, false);
  auto* branch = AddNode(root, true);
  auto* leaf = AddNode(branch, false);
  auto* next = AddNode(list, false);
  SetState(disabled, CONTROL_STATE::kDisabled);
  // The root starts closed, so `next` follows directly below its one row of 23 pixels.
  EXPECT_EQ(RectOf(next).top, 23);

  Focus(root);
  // Right opens a node and leaves the focus on it; Down then enters it. Down from the root skips
  // the disabled node, and Up from `next` goes to the innermost shown leaf, not to the root.
  const std::pair<uint16_t, CControl*> steps[] = {
      {SCAN_RIGHT, root}, {SCAN_DOWN, branch}, {SCAN_RIGHT, branch}, {SCAN_DOWN, leaf},
      {SCAN_DOWN, next},  {SCAN_UP, leaf},     {SCAN_UP, branch},    {SCAN_UP, root}};
  for (const auto& [key, node] : steps) {
    rig.Press(key);
    EXPECT_EQ(FocusedControl(), node);
  }
  EXPECT_EQ(RectOf(leaf).left, 40);
  // Only root, branch and leaf stand above `next`: unlike a disabled row in a list, the disabled
  // node takes no room.
  EXPECT_EQ(RectOf(next).top, 3 * 23);

  // Empties the log of what the walk has caused, so that only the click and Enter are compared
  // below.
  TakeEvents();
  rig.Click(370, 2 * 23 + 11);  // The icon at the leaf's right end.
  rig.Type(u"\r");
  EXPECT_EQ(TakeEvents(), (Events{"row 3", "activate 0", "activate 0"}));
  ClickAt(branch, 10, 10);
  EXPECT_EQ(RectOf(next).top, 2 * 23);
  list->GetView()->NotifyTree(VIEW_ACTION::kCollapse);
  EXPECT_EQ(RectOf(next).top, 23);
  // The root is the only node of its branch still shown, so none of those below may keep the
  // focus.
  EXPECT_EQ(FocusedControl(), root);
}

TEST_F(Containers, TreeTurnsPages) {
  auto* list = Add<CVerticalListContainer>(Box(0, 0, 400, 10 * 23));
  auto* root = AddNode(list, true);
  std::vector<CTreeNodeContainer*> leaves;
  while (leaves.size() < 24) leaves.push_back(AddNode(root, false));
  list->GetView()->NotifyTree(VIEW_ACTION::kExpand);
  // There are 25 rows and room for ten. The second page down is cut to 25 - 10 = 15, and the
  // second page up stops at 0.
  for (const auto& [key, hidden_rows] : {std::pair{SCAN_PAGE_DOWN, 10},
                                         {SCAN_PAGE_DOWN, 15},
                                         {SCAN_PAGE_UP, 5},
                                         {SCAN_PAGE_UP, 0}}) {
    rig.Press(key);
    EXPECT_EQ(list->HiddenAbove(), hidden_rows * 23);
  }
}

// Slots are 45 apart, 40 for the row and 5 for the gap. A drag by 15 falls back into its slot,
// while one by 35 changes places with the neighbour. In the last case the dragged row trades with
// the next visible one: the hidden id 2 keeps the second place and is still reported, giving 3 2 1
// 4.
TEST_F(Containers, DragListGivesBackEveryIdOnce) {
  const struct {
    int count;
    std::optional<int> hidden;
    int dragged;
    int distance;
    std::string report;
  } kCases[] = {
      {3, {}, 0, 15, "activate 1 2 3"},   {3, {}, 0, 35, "activate 2 1 3"},
      {3, {}, 2, -200, "activate 3 1 2"}, {12, {}, 0, 600, "activate 2 3 4 5 6 7 8 9 10 11 12 1"},
      {4, 1, 0, 45, "activate 3 2 1 4"},
  };
  for (const auto& each : kCases) {
    const Attributes column = {
        {kOrientation, Orientation::kVertical}, {kStackStart, 10}, {kStackSpacing, 5}};
    auto* list = Listen(Add<CDragListContainer>(Box(100, 120, 300, 600) + column));
    const auto rows = AddButtons(list, each.count, 300, 40);
    std::vector<uint16_t> ids;
    while (ids.size() < rows.size()) ids.push_back(static_cast<uint16_t>(ids.size() + 1));
    list->BindData(BoundValue::Ids(ids));
    if (each.hidden) SetState(rows[*each.hidden], CONTROL_STATE::kHidden);

    Drag(rows[each.dragged], 60, each.distance);
    EXPECT_EQ(TakeEvents(), Events{each.report});
    // The drag also goes 60 sideways, but a row in a vertical list ends in its column.
    EXPECT_EQ(RectOf(rows[each.dragged]).left, 100);
    // The first slot is at 120 + 10 = 130.
    EXPECT_EQ((RectOf(rows[each.dragged]).top - 130) % 45, 0) << "snapped into a slot";

    // The ids arrive in their first order again. If they were dealt out by the present places of
    // the rows, the report after the click would read 1 2 3.
    list->BindData(BoundValue::Ids(ids));
    Click(rows[0]);
    EXPECT_EQ(TakeEvents(), Events{each.report}) << "binding again leaves each row its id";
    list->GetView()->RemoveFromParent();
  }
}

TEST_F(Containers, DragListKeysFollowTheNewOrderAndARemovedChildIsNotDropped) {
  const Attributes row = {{kOrientation, Orientation::kHorizontal}};
  auto* list = Listen(Add<CDragListContainer>(Box(0, 0, 250, 40) + row));
  const auto tiles = AddButtons(list, 3, 100, 40);
  Drag(tiles[0], 100, 0);
  // The order is now 1, 0, 2, so Right must reach tiles[0] next. The last tile then has to be
  // scrolled in, as 300 pixels do not fit into 250.
  Focus(tiles[1]);
  Press({SCAN_RIGHT});
  EXPECT_EQ(FocusedControl(), tiles[0]);
  Press({SCAN_RIGHT});
  EXPECT_TRUE(IsInSight(tiles[2], list));

  TakeEvents();
  rig.Point(200, 20, PointerEvent::kLeft);
  rig.Point(180, 20, PointerEvent::kLeft);
  // The tile goes while the button is still held on it. The move that follows lets go, and there
  // must be neither a drop nor a report. The click afterwards lands right of the two remaining
  // tiles, which take up 200 pixels.
  tiles[2]->GetView()->RemoveFromParent();
  rig.MoveTo(180, 20);
  rig.Click(240, 20);
  EXPECT_EQ(TakeEvents(), Events{});
}

TEST_F(Containers, DragFlowWrapsAndTradesPlaces) {
  const Attributes grid = {{kLayoutStartX, 10}, {kLayoutSpacingX, 10}};
  const auto tiles = AddButtons(Add<CDragFlowContainer>(Box(0, 0, 300, 200) + grid), 3, 90, 50);
  // A third tile would end at 300 and leave no room for the spacing after it, so it wraps to the
  // second row.
  EXPECT_EQ(RectOf(tiles[2]), gfx::IRect::FromXywh(10, 50, 90, 50));
  // Let go at y = 40, far to the right of the first row, the tile takes that row's last place and
  // tiles[1] moves up to the start.
  Drag(tiles[0], 600, 30);
  EXPECT_EQ(RectOf(tiles[0]), gfx::IRect::FromXywh(110, 0, 90, 50));
  EXPECT_EQ(RectOf(tiles[1]).left, 10);
  Focus(tiles[1]);
  Press({SCAN_RIGHT});
  EXPECT_EQ(FocusedControl(), tiles[0]);
}

TEST_F(Containers, SlidePanelOpensFromItsCornerAndClosesToTheLeft) {
  CButtonControl* outside = AddButtons(page, 1, 10, 10)[0];
  auto* panel = Add<CSlidePanelContainer>(Box(600, 100, 200, 300));
  const auto buttons = AddButtons(panel, 2, 150, 40);
  const auto visit = [&](int x, int y) {
    rig.MoveTo(x, y);
    rig.RunFor(800);
    return panel->IsOpen();
  };
  // Inside the panel's rectangle, but 30 pixels below its top: only the corner opens it.
  EXPECT_FALSE(visit(790, 130));
  EXPECT_TRUE(visit(790, 110));
  EXPECT_EQ(RectOf(buttons[1]), gfx::IRect::FromXywh(600, 140, 150, 40));
  Focus(buttons[0]);
  // The second Down has nowhere to go: the focus stops at the last button instead of wrapping or
  // leaving the open panel.
  Press({SCAN_DOWN, SCAN_DOWN});
  EXPECT_EQ(FocusedControl(), buttons[1]);

  // Leaving to the right keeps the panel open. Only a pointer left of its edge at 600 closes it,
  // and the focus then goes to the button on the page.
  EXPECT_TRUE(visit(900, 110));
  EXPECT_TRUE(visit(610, 110));
  EXPECT_FALSE(visit(500, 110));
  EXPECT_EQ(FocusedControl(), outside);
}

}  // namespace
