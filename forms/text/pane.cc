#include "forms/text/pane.h"

#include <algorithm>

#include "core/screen/layout_defaults.h"
#include "forms/conditions.h"
#include "forms/text/control_registry.h"
#include "forms/text/setup_calls.h"

namespace {

// A blank column and the scroll bar.
constexpr size_t kScrollBarColumns = 2;

bool IsSetupHotKey(const KEY_RECORD& key) {
  return std::ranges::any_of(TextSetupCallsInUse().hot_keys,
                             [&](const HOT_KEY_ENTRY& entry) { return KeyMatches(key, entry); });
}

}  // namespace

TuiControl* TuiPane::AddControl(const FORM_CONTROL& control) {
  std::unique_ptr<TuiControl> object = CreateTextControl(control);
  if (!object) return nullptr;
  const size_t right_margin = layout_.kind == PaneKind::kTabs ? 0 : kScrollBarColumns;
  object->MoveTo(layout_.area.column + PaneSideMargin, layout_.area.row);
  object->Resize(Remaining(layout_.area.width, PaneSideMargin + right_margin), 1);
  return controls_.emplace_back(std::move(object)).get();
}

// Focus

TuiControl* TuiPane::FocusedControl() const {
  return focus_ && *focus_ < controls_.size() ? controls_[*focus_].get() : nullptr;
}

bool TuiPane::FocusPaneControl(size_t index) {
  if (index >= controls_.size() || !controls_[index]->SetFocused(true)) return false;
  if (focus_ != index) DropFocus();
  focus_ = index;
  return true;
}

bool TuiPane::FocusControl(const TuiControl* control) {
  const auto found = std::ranges::find(controls_, control, &std::unique_ptr<TuiControl>::get);
  return FocusPaneControl(found - controls_.begin());
}

void TuiPane::DropFocus() {
  if (TuiControl* control = FocusedControl()) control->SetFocused(false);
  focus_.reset();
}

bool TuiPane::FocusFirstOf(size_t first, size_t end) {
  for (size_t index = first; index < end; ++index) {
    if (FocusPaneControl(index)) return true;
  }
  return false;
}

void TuiPane::FocusFirst() {
  first_visible_ = 0;
  FocusFirstOf(0, controls_.size());
}

void TuiPane::FocusLast() {
  first_visible_ = FitBackwards(controls_.size());
  for (size_t index = controls_.size(); index > 0 && !FocusPaneControl(index - 1);) --index;
}

void TuiPane::KeepFocusValid() {
  if (focus_ && FocusPaneControl(*focus_)) return;
  DropFocus();
  FocusFirstOf(first_visible_, FitPaneControls(first_visible_));
}

// Layout

void TuiPane::Measure() {
  for (const std::unique_ptr<TuiControl>& control : controls_) {
    const size_t height = control->IsShown() ? control->MeasureHeight() : 0;
    control->Resize(control->area().width, std::min(height, layout_.area.height));
  }
  first_visible_ = std::min(first_visible_, FitBackwards(controls_.size()));
}

size_t TuiPane::RowsOf(size_t first, size_t end) const {
  size_t rows = 0;
  for (size_t index = first; index < end; ++index) rows += controls_[index]->area().height;
  return rows;
}

size_t TuiPane::FitPaneControls(size_t first) const {
  size_t end = first;
  while (end < controls_.size() && RowsOf(first, end + 1) <= layout_.area.height) ++end;
  return end;
}

size_t TuiPane::FitBackwards(size_t end) const {
  size_t first = end;
  while (first > 0 && RowsOf(first - 1, end) <= layout_.area.height) --first;
  return first;
}

void TuiPane::ScrollToFocus() {
  if (focus_) first_visible_ = std::clamp(first_visible_, FitBackwards(*focus_ + 1), *focus_);
}

void TuiPane::Paint() {
  const TextRect area = layout_.area;
  BlankCells(area, layout_.foreground | layout_.background);
  MarkRowsDirty(area.row, area.row + area.height - 1);
  if (layout_.kind == PaneKind::kControls) return PaintWindow();
  for (const std::unique_ptr<TuiControl>& control : controls_) control->Paint();
}

void TuiPane::PaintWindow() {
  Measure();
  KeepFocusValid();
  ScrollToFocus();

  const TextRect area = layout_.area;
  const size_t end = FitPaneControls(first_visible_);
  size_t row = area.row;
  for (size_t index = first_visible_; index < end; ++index) {
    TuiControl& control = *controls_[index];
    control.MoveTo(control.area().column, row);
    control.Paint();
    row += control.area().height;
  }
  DrawScrollBar({area.column + area.width - 1, area.row, 1, area.height}, RowsOf(0, first_visible_),
                row - area.row, RowsOf(0, controls_.size()),
                layout_.foreground | layout_.background);
}

// Input

bool TuiPane::OnAction(const TUI_ACTION& action) {
  if (layout_.kind == PaneKind::kControls && !action.IsTimer()) {
    TuiControl* focused = FocusedControl();
    return (focused != nullptr && focused->OnAction(action)) || (action.IsKey() && OnKey(action));
  }
  bool taken = false;
  for (const std::unique_ptr<TuiControl>& control : controls_) taken |= control->OnAction(action);
  return taken;
}

bool TuiPane::OnKey(const TUI_ACTION& action) {
  const KEY_ACTION meaning = action.Meaning();
  if (meaning == KEY_ACTION::kNone && !IsSetupHotKey(action.key)) return false;
  // The user stays where they are until the page is consistent again.
  if (const FORM_PAGE* page = GetPageRecord(page_); page && ShowInconsistentError(*page))
    return true;

  switch (meaning) {
    case KEY_ACTION::kUp:
    case KEY_ACTION::kDown:
      MoveFocus(meaning == KEY_ACTION::kDown);
      return true;
    case KEY_ACTION::kPageUp:
    case KEY_ACTION::kPageDown:
      TurnPage(meaning == KEY_ACTION::kPageDown);
      return true;
    case KEY_ACTION::kHome:
      FocusFirst();
      return true;
    case KEY_ACTION::kEnd:
      FocusLast();
      return true;
    default:
      return false;
  }
}

void TuiPane::MoveFocus(bool down) {
  const size_t count = controls_.size();
  const size_t start = focus_.value_or(first_visible_);
  for (size_t step = 1; step <= count; ++step) {
    const size_t index = (start + (down ? step : count - step)) % count;
    if (!FocusPaneControl(index)) continue;
    // After a wrap the lines beyond the outermost control come into view too.
    if (down && index <= start) first_visible_ = 0;
    if (!down && index >= start) first_visible_ = FitBackwards(count);
    return;
  }
}

void TuiPane::TurnPage(bool down) {
  const size_t target =
      down ? std::min(FitPaneControls(first_visible_), FitBackwards(controls_.size()))
           : FitBackwards(first_visible_);
  if (target == first_visible_) return down ? FocusLast() : FocusFirst();
  first_visible_ = target;
  DropFocus();
  KeepFocusValid();
}
