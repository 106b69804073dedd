#include "forms/text/list_popup.h"

#include <algorithm>

#include "core/screen/text_drawing.h"
#include "core/screen/text_layout.h"
#include "platform/text.h"
#include "platform/uefi/console.h"

namespace {

// What the screen keeps free around the texts.
constexpr size_t kItemMargin = 6;
constexpr size_t kTitlePadding = 7;
constexpr size_t kFreeRows = 10;

}  // namespace

TuiListPopup::TuiListPopup() : TuiPopupWindow({}) { KeepScreen(); }

void TuiListPopup::BindChoices(std::u16string_view title, std::vector<Item> items) {
  title_ = StripColorEscapes(title);
  FinishListLayout(std::move(items), 0);
}

void TuiListPopup::BindList(std::u16string title, std::vector<Item> items,
                            std::u16string_view footer) {
  // A list that is bound again may be smaller than it was.
  if (std::exchange(explicit_items_, true)) RestoreScreen();
  title_ = std::move(title);
  UseBands(footer);
  FinishListLayout(std::move(items), footer.empty() ? 0 : WidestLine(footer) + kSidePadding);
}

void TuiListPopup::FinishListLayout(std::vector<Item> items, size_t least_width) {
  items_ = std::move(items);
  size_t width = std::max(least_width, title_.empty() ? 0 : StringCells(title_) + kTitlePadding);
  for (const Item& item : items_) {
    if (!item.IsHidden()) width = std::max(width, StringCells(item.text));
  }
  area_.height =
      std::min(LineOf(items_.size()) + kFrameSize, Remaining(ScreenGeometry.rows, kFreeRows));
  area_.width = std::min(width, Remaining(ScreenGeometry.columns, kItemMargin)) + kSidePadding +
                (HasScrollBar() ? 1 : 0);
  selected_ = 0;
  finished_ = false;
  choice_.reset();
}

size_t TuiListPopup::LineOf(size_t index) const {
  return index - std::ranges::count_if(std::span(items_).first(index), &Item::IsHidden);
}

bool TuiListPopup::Select(size_t index) {
  for (size_t step = 0; step < items_.size(); ++step) {
    const size_t candidate = (index + step) % items_.size();
    if (!items_[candidate].IsSelectable()) continue;
    selected_ = candidate;
    return true;
  }
  return false;
}

void TuiListPopup::MoveUp() {
  for (size_t step = 1; step < items_.size(); ++step) {
    const size_t candidate = (selected_ + items_.size() - step) % items_.size();
    if (!items_[candidate].IsSelectable()) continue;
    selected_ = candidate;
    return;
  }
}

void TuiListPopup::Paint() {
  TuiPopupWindow::Paint();
  const size_t lines = LineOf(items_.size());
  const size_t selected_line = LineOf(selected_);
  first_line_ = std::max(first_line_, Remaining(selected_line + 1, VisibleLines()));
  first_line_ = std::min({first_line_, selected_line, Remaining(lines, VisibleLines())});

  for (size_t index = 0, line = 0; index < items_.size(); ++index) {
    if (items_[index].IsHidden()) continue;
    if (line >= first_line_ && line < first_line_ + VisibleLines()) DrawItem(index);
    ++line;
  }
  DrawScrollBar({area_.column + area_.width - kFrameSize, area_.row + 1, 1, VisibleLines()},
                first_line_, VisibleLines(), lines, attribute());
}

void TuiListPopup::DrawItem(size_t index) const {
  const Item& item = items_[index];
  if (item.separator) return DrawSeparator(RowOf(index));

  const size_t width = Remaining(area_.width, kSidePadding + (HasScrollBar() ? 1 : 0));
  const TextRect bar = {area_.column + kSidePadding / 2, RowOf(index), width, 1};
  uint8_t colors = index == selected_ ? kBrightAttribute : attribute();
  if (!item.IsSelectable()) colors = background_ | EFI_LIGHTGRAY;
  BlankCells(bar, colors);
  DrawTextIn(bar, item.text, colors);
}

bool TuiListPopup::OnAction(const TUI_ACTION& action) {
  if (!action.IsKey()) return false;
  const size_t page = explicit_items_ ? 0 : Remaining(VisibleLines(), 1);
  switch (action.Meaning()) {
    case KEY_ACTION::kUp:
      MoveUp();
      break;
    case KEY_ACTION::kDown:
      Select(selected_ + 1);
      break;
    case KEY_ACTION::kPageUp:
      Select(Remaining(selected_, page));
      break;
    case KEY_ACTION::kPageDown:
      Select(std::min(selected_ + page, Remaining(items_.size(), 1)));
      break;
    case KEY_ACTION::kSelect:
      if (Select(selected_)) Finish(selected_);
      break;
    case KEY_ACTION::kEscape:
      Finish(std::nullopt);
      break;
    default:
      if (!action.key.IsEmpty()) TakeHotKey(action.key);
  }
  return true;
}

void TuiListPopup::TakeHotKey(const KEY_RECORD& key) {
  for (size_t step = 0; step < items_.size(); ++step) {
    const size_t index = (selected_ + step) % items_.size();
    const Item& item = items_[index];
    const bool listens = item.IsSelectable() || item.kind == LIST_POPUP_ITEM::Kind::kHidden;
    if (!listens || !KeyMatches(key, item.hot_key)) continue;
    if (item.IsSelectable()) selected_ = index;
    return Finish(index);
  }
}

void TuiListPopup::Finish(std::optional<size_t> choice) {
  finished_ = true;
  choice_ = choice;
}
