/*
 * Keeps a CListItemControl for each shown option inside a scroll area, and turns clicks and keys
 * into kActivate and kCancel reports. SetBoundValueSource builds the rows and BindData then picks
 * one by its index, so the source has to be bound first. Two indices run side by side: focused_
 * follows the keys through MoveTo, while selected_ is the committed row, to which Cancel returns.
 * When the rows are lines to read, OnReadingKey takes the keys instead, and its scrolling leaves
 * both indices alone.
 */
#include "toolkit/widgets/option_list.h"

#include <algorithm>

#include "toolkit/containers/container.h"
#include "toolkit/containers/scroll_area.h"
#include "toolkit/containers/stack_layout.h"
#include "toolkit/elements/text_label.h"
#include "toolkit/widgets/list_item.h"
#include "toolkit/widgets/option_markup.h"

namespace {

using enum CONTROL_ATTRIBUTE;

// Limits both the height that the list asks for and the distance that the page keys move.
constexpr size_t kPageSize = 10;
constexpr int kRowIndent = 10;
constexpr int kRowMargin = 3;  // Above and below a row's text.

struct ColorAttributes {
  Look look;
  CONTROL_ATTRIBUTE text;
  CONTROL_ATTRIBUTE background;
};
constexpr ColorAttributes kListColors[] = {
    {Look::kNormal, kListTextColor, kListBackground},
    {Look::kFocused, kListTextColorFocused, kListBackgroundFocused},
    {Look::kHover, kListTextColorHover, kListBackgroundHover},
};
constexpr ColorAttributes kRowColors[] = {
    {Look::kNormal, kRowTextColor, kRowBackground},
    {Look::kFocused, kRowTextColorFocused, kRowBackgroundFocused},
    {Look::kHover, kRowTextColorHover, kRowBackgroundHover},
    {Look::kFocusedHover, kRowTextColorFocusedHover, kRowBackgroundFocusedHover},
};

// An attribute that the table does not name changes nothing, so callers can pass every property
// through without sorting them first.
void ApplyColor(const ITEM_PROPERTY& property, std::span<const ColorAttributes> table,
                PerLook<gfx::Color>& text_colors, PerLook<gfx::Color>& background_colors) {
  for (const ColorAttributes& row : table) {
    if (property.id() == row.text) text_colors[row.look] = property.color();
    if (property.id() == row.background) background_colors[row.look] = property.color();
  }
}

// Transparent means that no override was given, so an override cannot be used to make a colour
// transparent.
PerLook<gfx::Color> Overridden(PerLook<gfx::Color> colors, const PerLook<gfx::Color>& overrides) {
  for (const ColorAttributes& row : kRowColors) {
    if (overrides[row.look] != gfx::kTransparent) colors[row.look] = overrides[row.look];
  }
  return colors;
}

}  // namespace

// scroll_area_ is declared before rows_view_ in the class and so is initialised first, which
// rows_view_ needs, as it is the scroll area's content. Swapping the two members would read an
// unset pointer.
COptionListControl::COptionListControl(CView* parent)
    : CControl(parent),
      scroll_area_(ContentView()->Add<CScrollArea>(DragAxes::kVertical)),
      rows_view_(scroll_area_->content()),
      may_focus_(GetView()->GetCanFocus()) {
  rows_view_->UseLayout<CStackLayout>();
  rows_view_->SetFitHeight(true);
  GetView()->SetDrawBorder(true);
  GetView()->SetDrawFill(true);
  GetView()->SetDrawShadow(true);
  SetBorderColor(gfx::kWhite);
  SetFillColor(gfx::kBlack);
}

// Between the view's edge and the rows: the shadow, and the border's line with its corners.
int COptionListControl::Padding() const {
  // A square frame has radius 0 but still needs one unit for its line: with an inset of 4 the
  // padding is 5, and with a radius of 6 it is 10.
  return frame().inset + std::max(frame().corner_radius, 1);
}

void COptionListControl::ApplyAttributes(AttributeList attributes) {
  CControl::ApplyAttributes(attributes);
  for (const ITEM_PROPERTY& property : attributes) {
    if (property.id() == kFitRows) fit_rows_ = property.flag();
    if (property.id() == kReportOutsideRelease) report_outside_release_ = property.flag();
    if (property.id() == kLinesToRead) lines_to_read_ = property.flag();
    if (property.id() == kFocusable) may_focus_ = property.flag();
    if (property.id() == kBorderColor) SetBorderColor(property.color());
    if (property.id() == kFillColor) SetFillColor(property.color());
    ApplyRowAttribute(property);
  }
  // The frame's shape may have come after the size.
  OnResizedWidth();
  OnResizedHeight();
  // Rows that exist already follow the flag here, and later ones get it in AddRow.
  for (CListItemControl* row : rows_) row->GetView()->SetCanFocus(!lines_to_read_);
}

void COptionListControl::ApplyRowAttribute(const ITEM_PROPERTY& property) {
  ApplyColor(property, kListColors, style().text_colors, style().background_colors);
  ApplyColor(property, kRowColors, row_text_colors_, row_background_colors_);
}

void COptionListControl::SetBoundValueSource(VALUE_SOURCE source) {
  const auto* options = std::get_if<OPTION_LIST_SOURCE>(&source);
  const auto* present = ValueSource<OPTION_LIST_SOURCE>();
  // Timed refreshes bind the same options again and again.
  if (options == nullptr || (present != nullptr && *present == *options)) return;

  // options points into source, so the rows have to be built before source is moved away.
  BuildRows(*options);
  CControl::SetBoundValueSource(std::move(source));
  // A shorter source can leave either index past the end, and it then falls back to the first row.
  // With no rows both become 0, which is still out of range, so Highlight and EdgePassedBy check
  // the index again.
  if (selected_ >= rows_.size()) selected_ = 0;
  if (focused_ >= rows_.size()) focused_ = 0;
  if (fit_rows_ && !rows_.empty()) GetView()->SetHeight(PreferredHeight());
  // BindRow has taken the highlight off each row, so the focused one gets it back if the list has
  // the focus.
  Highlight(focused_, Focused());
  UpdateFocusStop();
}

// Rows are reused: going from five options to three removes the last two and binds the rest anew.
// A marked third option of three is left out, which gives two rows.
void COptionListControl::BuildRows(const OPTION_LIST_SOURCE& source) {
  const size_t count = source.options.size() - (HasHiddenMarker(source) ? 1 : 0);
  const LayoutHold hold(rows_view_);
  while (rows_.size() > count) {
    rows_.back()->GetView()->RemoveFromParent();
    rows_.pop_back();
  }
  while (rows_.size() < count) rows_.push_back(AddRow());
  for (size_t i = 0; i < count; ++i) BindRow(rows_[i], source.options[i]);
}

CListItemControl* COptionListControl::AddRow() {
  auto* row = rows_view_->Add<CListItemControl>();
  // The row is not yet in rows_, so the present size is the index it is about to get. AddRow
  // therefore has to be followed by a push_back before it is called again.
  row->SetClickForwarder([this](size_t index) { OnRowClick(index); }, rows_.size());
  row->SetValueType(BOUND_VALUE_TYPE::kText);
  row->GetView()->SetCanFocus(!lines_to_read_);
  ApplyFont(row->label());
  row->label()->EditStyle().margin_y = kRowMargin;
  row->label()->GetView()->SetX(kRowIndent);
  SizeRow(row);
  return row;
}

// Colours are laid on in order: the list's own, then the row overrides, then the markup of this
// option. The markup replaces just the normal look, so a marked row still changes under the
// pointer or the focus.
void COptionListControl::BindRow(CListItemControl* row, std::u16string_view option) const {
  ControlStyle& colors = row->style();
  colors.text_colors = Overridden(style().text_colors, row_text_colors_);
  colors.background_colors = Overridden(style().background_colors, row_background_colors_);
  if (const std::optional<ColorMarkup> markup = ParseColorMarkup(option)) {
    option = markup->text;
    colors.text_colors.normal = markup->text_color;
    colors.background_colors.normal = markup->background_color;
  }
  // A line to read looks the same under the pointer, as it is nothing to choose.
  if (lines_to_read_) {
    // This has to come after the markup, so that the option's own colours are the ones copied to
    // the other looks.
    for (PerLook<gfx::Color>* each : {&colors.text_colors, &colors.background_colors}) {
      each->hover = each->focused = each->focused_hover = each->normal;
    }
  }
  row->BindData(BoundValue::Text(option));
  // Besides clearing the highlight, this ends in ApplyStateLook, which must run after the colours
  // above are set.
  row->SetHighlighted(false);
}

void COptionListControl::SizeRow(CListItemControl* row) const {
  row->GetView()->SetWidth(rows_view_->GetWidth());
}

// The first row is counted even when it does not fit. With rows of 20, a frame and insets of 10 in
// all, and a room of 75, the height grows from 30 to 50 to 70 and stops there, as 90 would be too
// much.
int COptionListControl::PreferredHeight(int room) const {
  int height = 2 * (Padding() + ContentInsetY());
  for (size_t i = 0; i < std::min(rows_.size(), kPageSize); ++i) {
    const int row = rows_[i]->GetView()->GetHeight();
    if (i > 0 && height + row > room) break;
    height += row;
  }
  return height;
}

void COptionListControl::BindData(BoundValue value) {
  // Both values are read before value is moved into the base class.
  const bool is_index = value.has_value() && ValueType() == BOUND_VALUE_TYPE::kOptionIndex;
  const uint64_t index = value.number();
  CControl::BindData(std::move(value));
  // An index past the last row leaves the selection and the highlight where they were.
  if (!is_index || index >= rows_.size()) return;

  // The old row loses its highlight while focused_ still names it.
  Highlight(focused_, false);
  selected_ = focused_ = index;
  Highlight(focused_, Focused());
  // Without the focus the list does not scroll to the new choice; OnFocusIn or ShowSelection does
  // so later.
  if (Focused()) RevealFocusedRow();
}

void COptionListControl::OnResizedWidth() {
  CControl::OnResizedWidth();
  // A view narrower than its own padding gives 0, not a negative width.
  const int width = std::max(ContentView()->GetWidth() - 2 * Padding(), 0);
  scroll_area_->GetView()->SetPosition(Padding(), Padding());
  scroll_area_->GetView()->SetWidth(width);
  const LayoutHold hold(rows_view_);
  rows_view_->SetWidth(width);
  for (CListItemControl* row : rows_) SizeRow(row);
}

void COptionListControl::OnResizedHeight() {
  CControl::OnResizedHeight();
  scroll_area_->GetView()->SetHeight(std::max(ContentView()->GetHeight() - 2 * Padding(), 0));
  // The visible height has changed, so lines that all fitted may now overflow, or the other way
  // round.
  UpdateFocusStop();
}

void COptionListControl::SetViewFocusable(bool focusable) {
  // The wish is kept apart from what is granted, so that UpdateFocusStop can grant it later, once
  // the lines overflow.
  may_focus_ = focusable;
  CControl::SetViewFocusable(focusable);
  UpdateFocusStop();
}

// Lines that are all in sight give the keys nothing to do, so the focus passes them by.
void COptionListControl::UpdateFocusStop() {
  // This calls the base class on purpose: the override would overwrite may_focus_ with the granted
  // value and call this method again without end.
  if (lines_to_read_) CControl::SetViewFocusable(may_focus_ && RowsOverflow());
}

bool COptionListControl::RowsOverflow() const {
  int height = 0;
  for (const CListItemControl* row : rows_) height += row->GetView()->GetHeight();
  return height > scroll_area_->GetView()->GetHeight();
}

void COptionListControl::OnFocusIn() {
  CControl::OnFocusIn();
  Highlight(focused_, true);
  RevealFocusedRow();
}

void COptionListControl::OnFocusOut() {
  CControl::OnFocusOut();
  Highlight(focused_, false);
}

void COptionListControl::OnPointerUpElsewhere(const PointerInput& input) {
  // To the dispatcher, a row of this very list is elsewhere too.
  const bool outside = input.target == nullptr || !input.target->IsWithin(GetView());
  // A release over no target at all counts as outside too.
  if (outside && report_outside_release_ && CanReport()) Report({.kind = ITEM_EVENT_KIND::kCancel});
}

bool COptionListControl::OnKey(KEY_ACTION action) {
  if (lines_to_read_) return OnReadingKey(action);
  // Without rows this is 0, and MoveTo(0) then finds no row to highlight or reveal.
  const size_t last = rows_.empty() ? 0 : rows_.size() - 1;
  switch (action) {
    case KEY_ACTION::kUp:
      MoveTo(focused_ == 0 ? 0 : focused_ - 1);
      return true;
    case KEY_ACTION::kDown:
      MoveTo(std::min(focused_ + 1, last));
      return true;
    case KEY_ACTION::kHome:
      MoveTo(0);
      return true;
    case KEY_ACTION::kEnd:
      MoveTo(last);
      return true;
    case KEY_ACTION::kPageUp:
      PageUp();
      return true;
    case KEY_ACTION::kPageDown:
      PageDown();
      return true;
    case KEY_ACTION::kSelect:
      if (!rows_.empty()) OnRowClick(focused_);
      return true;
    case KEY_ACTION::kPlus:
    case KEY_ACTION::kMinus:
      Step(action == KEY_ACTION::kPlus);
      return true;
    case KEY_ACTION::kEscape:
      Cancel();
      return true;
    case KEY_ACTION::kTab:
      return CControl::OnKey(action);
    default:
      return false;
  }
}

// Serves both a pointer click and the select key. selected_ is not touched here: it waits for the
// owner to bind the new index, so a later Escape goes back to the old choice if none is bound.
void COptionListControl::OnRowClick(size_t index) {
  if (!CanReport()) return;
  MoveTo(index);
  Choose(index);
}

void COptionListControl::Choose(size_t index) {
  if (IsEnabled()) Report({.kind = ITEM_EVENT_KIND::kActivate, .number = index});
}

void COptionListControl::Cancel() {
  // The highlight returns to the committed row even when the list may not report.
  MoveTo(selected_);
  if (CanReport()) Report({.kind = ITEM_EVENT_KIND::kCancel, .key = KEY_ACTION::kEscape});
}

void COptionListControl::Step(bool forward) {
  if (rows_.empty()) return;
  // Going back adds size - 1, since the indices are unsigned: from row 0 of four, (0 + 3) % 4
  // gives row 3. Unlike a click, a step commits selected_ at once.
  selected_ = (focused_ + (forward ? 1 : rows_.size() - 1)) % rows_.size();
  MoveTo(selected_);
  Choose(selected_);
}

// A page starts with the nearest row that is not wholly in sight.
void COptionListControl::PageUp() {
  FinishScrolling();
  // Counts down from the focused row to 0; the test comes before the decrement, so the unsigned
  // index stops safely at 0.
  for (size_t i = focused_ + 1; i-- > 0;) {
    // If row 12 is cut off at the start, the focus goes to 12 - 9 = 3, and from row 4 to 0. When
    // no row is cut off, the key moves nothing.
    if (EdgePassedBy(i) == ScrollEdge::kStart) return MoveTo(i - std::min(i, kPageSize - 1));
  }
}

void COptionListControl::PageDown() {
  FinishScrolling();
  for (size_t i = focused_; i < rows_.size(); ++i) {
    if (EdgePassedBy(i) == ScrollEdge::kEnd) {
      // If row 10 of 15 is the first one cut off, the new index is min(20, 15) - 1 = 14.
      return MoveTo(std::min(i + kPageSize, rows_.size()) - 1);
    }
  }
}

void COptionListControl::ShowSelection() {
  MoveTo(selected_);
  FinishScrolling();
}

void COptionListControl::MoveTo(size_t index) {
  // The exchange stores the new index and yields the old one, so the old row is cleared before the
  // new one is lit.
  Highlight(std::exchange(focused_, index), false);
  Highlight(focused_, true);
  RevealFocusedRow();
}

void COptionListControl::Highlight(size_t index, bool highlighted) {
  // The check on the index lets callers pass 0 for an empty list. Lines to read are never shown
  // highlighted.
  if (index < rows_.size()) rows_[index]->SetHighlighted(highlighted && !lines_to_read_);
}

void COptionListControl::RevealFocusedRow() {
  if (lines_to_read_) return;  // The reader scrolls them, and nothing else may.
  scroll_area_->StopFling();
  FinishScrolling();
  // A row that is wholly in sight gives no edge, and the list then stays where it is.
  if (const std::optional<ScrollEdge> edge = EdgePassedBy(focused_)) {
    ScrollItemIntoView(rows_view_, rows_[focused_]->GetView(), scroll_area_->GetView(), 0,
                       Orientation::kVertical, *edge);
  }
}

std::optional<ScrollEdge> COptionListControl::EdgePassedBy(size_t index) const {
  if (index >= rows_.size()) return std::nullopt;
  return EdgePassed(rows_[index]->GetView(), scroll_area_->GetView(), Orientation::kVertical);
}

// A line at a time; where there is no further to go, the key moves the focus on, as it does
// from any other control.
bool COptionListControl::OnReadingKey(KEY_ACTION action) {
  // Scrolling has to be finished before the rows are measured, as first and last below depend on
  // where the rows stand.
  FinishScrolling();
  // first skips the rows that are cut off at the start, and last runs on from it while the next
  // row is wholly in sight. If rows 3 to 6 of ten are visible, first is 3, last is 6 and a page is
  // 4 rows.
  size_t first = 0;
  while (first < rows_.size() && EdgePassedBy(first) == ScrollEdge::kStart) ++first;
  size_t last = first;
  while (last + 1 < rows_.size() && !EdgePassedBy(last + 1)) ++last;
  // Reached with no rows, or with all of them past the start.
  if (first >= rows_.size()) return CControl::OnKey(action);
  const size_t page = last - first + 1;
  const size_t end = rows_.size() - 1;

  switch (action) {
    case KEY_ACTION::kUp:
      if (first == 0) return CControl::OnKey(action);
      Reveal(first - 1, ScrollEdge::kStart);
      return true;
    case KEY_ACTION::kDown:
      if (last == end) return CControl::OnKey(action);
      Reveal(last + 1, ScrollEdge::kEnd);
      return true;
    case KEY_ACTION::kPageUp:
      // From first 3 and a page of 4 this reveals row 0; taking the smaller of the two keeps the
      // unsigned index from wrapping.
      Reveal(first - std::min(first, page), ScrollEdge::kStart);
      return true;
    case KEY_ACTION::kPageDown:
      // From last 6 and a page of 4 the target would be row 10, so it is held to the end, row 9.
      Reveal(std::min(last + page, end), ScrollEdge::kEnd);
      return true;
    case KEY_ACTION::kHome:
      Reveal(0, ScrollEdge::kStart);
      return true;
    case KEY_ACTION::kEnd:
      Reveal(end, ScrollEdge::kEnd);
      return true;
    case KEY_ACTION::kSelect:
    case KEY_ACTION::kPlus:
    case KEY_ACTION::kMinus:
      return true;  // There is nothing to choose.
    case KEY_ACTION::kEscape:
      Cancel();
      return true;
    default:
      return CControl::OnKey(action);
  }
}

void COptionListControl::Reveal(size_t index, ScrollEdge edge) {
  scroll_area_->StopFling();
  // A row already in sight causes no scrolling.
  if (EdgePassedBy(index)) {
    ScrollItemIntoView(rows_view_, rows_[index]->GetView(), scroll_area_->GetView(), 0,
                       Orientation::kVertical, edge);
  }
}
