/*
 * Shows a column of rows and scrolls it by setting the Y of their common parent: 0 shows the
 * start, and a more negative Y shows what lies further down. Keys reach OnKey either directly or
 * through Notify, which turns a navigation notification back into its key. From there they step
 * the focus, turn a page or jump to an end, moving the content before the focus is given. All
 * these movements share the one Y, so a running scroll is settled before a new movement starts.
 */
#include "toolkit/containers/vertical_list.h"

#include <algorithm>

#include "toolkit/containers/scroll_area.h"
#include "toolkit/containers/stack_layout.h"
#include "toolkit/input/focus_chain.h"

namespace {

constexpr Orientation kAxis = Orientation::kVertical;

// Walks inwards from the chosen end past hidden rows. The result is null when there are no rows or
// none is visible, so callers must check it.
CView* VisibleRowAt(const CView* rows, ScrollEdge edge) {
  const bool first = edge == ScrollEdge::kStart;
  CView* row = first ? rows->GetFirstChild() : rows->GetLastChild();
  while (row != nullptr && !row->GetVisible()) {
    row = first ? row->GetNextSibling() : row->GetPrevSibling();
  }
  return row;
}

// The row that a horizontal line cuts through, by the rows' own coordinates.
const CView* RowCutAt(const CView* rows, int y) {
  for (const CView* row : rows->Children()) {
    // Both comparisons are strict, so a line along a border cuts nothing: a row at Y 40 with
    // height 20 is cut by 41 to 59, but not by 40 or 60.
    if (row->GetVisible() && row->GetY() < y && y < row->GetY() + row->GetHeight()) return row;
  }
  return nullptr;
}

}  // namespace

CVerticalListContainer::CVerticalListContainer(CView* parent)
    : CContainer(parent),
      scroll_area_(ContentView()->Add<CScrollArea>(DragAxes::kVertical)),
      rows_(scroll_area_->content()),
      layout_(rows_->UseLayout<CStackLayout>(kAxis)) {
  SetRuntimeClass(kClass);
  rows_->SetFitHeight(true);
}

void CVerticalListContainer::ApplyAttributes(AttributeList attributes) {
  CContainer::ApplyAttributes(attributes);
  // Screens give these two at the horizontal scale, even for a column.
  layout_->SetStart(StackStart(Orientation::kHorizontal));
  layout_->SetSpacing(StackSpacing(Orientation::kHorizontal));
  // The rows are laid out again after both values are set, so one pass serves for the two.
  rows_->Refit(/*rearrange=*/true);
}

void CVerticalListContainer::OnResizedWidth() {
  CContainer::OnResizedWidth();
  rows_->SetWidth(ContentView()->GetWidth());
  scroll_area_->GetView()->SetWidth(ContentView()->GetWidth());
}

void CVerticalListContainer::OnResizedHeight() {
  CContainer::OnResizedHeight();
  scroll_area_->GetView()->SetHeight(ContentView()->GetHeight());
}

bool CVerticalListContainer::OnKey(KEY_ACTION action) {
  switch (action) {
    case KEY_ACTION::kUp:
      StepFocus(Direction::kBackward);
      return false;  // The containers above get to see this one, too.
    case KEY_ACTION::kDown:
      StepFocus(Direction::kForward);
      return true;
    case KEY_ACTION::kPageUp:
      TurnPage(Direction::kBackward);
      return true;
    case KEY_ACTION::kPageDown:
      TurnPage(Direction::kForward);
      return true;
    case KEY_ACTION::kHome:
      FocusEnd(ScrollEdge::kStart);
      return true;
    case KEY_ACTION::kEnd:
      FocusEnd(ScrollEdge::kEnd);
      return true;
    default:
      return false;
  }
}

void CVerticalListContainer::Notify(CONTROL_NOTIFY code) {
  using enum CONTROL_NOTIFY;
  switch (code) {
    case kUp:
    case kDown:
    case kPageUp:
    case kPageDown:
    case kHome:
    case kEnd:
      // The dereference relies on each of the six codes above having an entry in the key table
      // behind KeyOfViewAction. A code added here needs an entry there as well.
      OnKey(*KeyOfViewAction(code));
      break;
    case kRestoreOrder:
      RestoreParentOrder();
      break;
    case kShowFocus:
      ShowFocus();
      break;
    case kFocusEntered:
      RememberAndSelectFocus();
      break;
    case kFocusLeft:
      break;
    default:
      PassUp(code);
  }
}

void CVerticalListContainer::ShowLastRow() { ScrollToEnd(ScrollEdge::kEnd); }

void CVerticalListContainer::ScrollTo(int y) {
  // A scroll still running would overwrite the new Y at its next step.
  SettleScrolling();
  rows_->SetY(y);
}

int CVerticalListContainer::HiddenAbove() const { return std::max(-rows_->GetY(), 0); }

int CVerticalListContainer::HiddenBelow() const {
  // With the content at Y -100, 500 high, in a viewport of 300, the result is -100 + 500 - 300 =
  // 100. Content that ends above the viewport's bottom gives 0.
  return std::max(rows_->GetY() + rows_->GetHeight() - ContentView()->GetHeight(), 0);
}

// Keys work from where the content comes to rest, however fast they follow each other.
void CVerticalListContainer::SettleScrolling() {
  scroll_area_->StopFling();
  FinishScrolling();
}

void CVerticalListContainer::StepFocus(Direction direction) {
  if (GetView()->GetActiveChild() == nullptr) return;
  CView* next = FindNeighbor(direction);
  if (next == nullptr) {
    // With no neighbour left, the content still goes to its end, which brings rows into sight that
    // cannot take the focus themselves.
    return FocusEnd(direction == Direction::kForward ? ScrollEdge::kEnd : ScrollEdge::kStart);
  }
  SettleScrolling();
  ScrollIntoSight(rows_, RowToShow(next), kAxis);
  GiveFocus(next);
}

void CVerticalListContainer::ScrollToEnd(ScrollEdge edge) {
  const CView* row = VisibleRowAt(rows_, edge);
  // Content that fits the viewport stays put; aligning its last row with the bottom edge would
  // push it down.
  if (row == nullptr || rows_->GetHeight() <= ContentView()->GetHeight()) return;
  SettleScrolling();
  ScrollItemIntoView(rows_, row, ContentView(), StackSpacing(kAxis), kAxis, edge);
}

void CVerticalListContainer::FocusEnd(ScrollEdge edge) {
  ScrollToEnd(edge);
  const bool start = edge == ScrollEdge::kStart;
  GiveFocus(FindFirstFocusable(start ? Direction::kForward : Direction::kBackward));
}

// A row that the edge cuts through is shown whole on the next page.
void CVerticalListContainer::TurnPage(Direction direction) {
  SettleScrolling();
  const bool forward = direction == Direction::kForward;
  const int window = ContentView()->GetHeight();
  const int top = -rows_->GetY();

  int page = window;
  const CView* cut = RowCutAt(rows_, forward ? top + window : top);
  // A row cut by the bottom edge becomes the top of the next page: with top 100, window 300 and a
  // row at 380, page is 280. Going back from top 400, a row from 380 to 430 gives 300 - 30 = 270,
  // so it ends at the new bottom. A row as high as the window or higher is left out, since it
  // could make page zero or negative and block the key.
  if (cut != nullptr && cut->GetHeight() < window) {
    page = forward ? cut->GetY() - top : window - (cut->GetY() + cut->GetHeight() - top);
  }
  page = std::min(page, forward ? HiddenBelow() : HiddenAbove());
  if (page <= 0) return;

  // The Y is set without animation because FocusFirstInSight measures screen positions straight
  // afterwards.
  rows_->SetY(rows_->GetY() + (forward ? -page : page));
  FocusFirstInSight();
}

void CVerticalListContainer::FocusFirstInSight() {
  const gfx::IRect window = ContentView()->GetScreenRect();
  for (CView* row : rows_->Children()) {
    // Passes over rows that begin above the viewport. The first one left decides: if the view
    // found from it starts below the viewport, the focus stays where it is.
    if (!row->GetVisible() || row->GetScreenY() < window.top) continue;
    CView* target = CView::FindFocusableForward(row);
    if (target != nullptr && target->GetScreenY() < window.bottom) GiveFocus(target);
    return;
  }
}

void CVerticalListContainer::ShowFocus() {
  // Unless the sender has named a view, the containers have long replaced the current focus view.
  const CView* focus = CurrentFocusView.get();
  if (focus == nullptr || !focus->IsWithin(rows_)) focus = GetFocusChain().current();
  // RowToShow climbs from the view to a child of rows_, so rows_ itself and views outside it must
  // be turned away here.
  if (focus == nullptr || focus == rows_ || !focus->IsWithin(rows_)) return;

  SettleScrolling();
  const CView* row = RowToShow(focus);
  if (const std::optional<ScrollEdge> edge = EdgePassed(row, ContentView(), kAxis)) {
    ScrollItemIntoViewAt(rows_, row, ContentView(), StackSpacing(kAxis), *edge);
  }
}

// The whole row around a view, as far as the viewport can hold it.
const CView* CVerticalListContainer::RowToShow(const CView* view) const {
  // The view must lie below rows_, or the climb would run past the root. When the row is higher
  // than the viewport, the view itself is the target, as showing the row's edge might leave the
  // view out of sight.
  const CView* row = view;
  while (row->GetParent() != rows_) row = row->GetParent();
  return row->GetHeight() <= ContentView()->GetHeight() ? row : view;
}
