#include "forms/text/order_list.h"

#include <algorithm>

#include "core/variables/cache.h"
#include "forms/callbacks.h"
#include "forms/values.h"

size_t TuiOrderList::EntryWidth() const {
  if (IsOrderVariable(control_.variable)) return sizeof(uint16_t);
  return FirstOptionType(control_).value_or(OptionType()).width;
}

void TuiOrderList::SyncOrderFromCache() {
  CollectChoices();
  const size_t width = EntryWidth();
  const size_t stored_count =
      IsOrderVariable(control_.variable) ? choices_.size() : ControlStorageWidth(control_) / width;
  auto place = choices_.begin();
  for (size_t i = 0; i < stored_count && place != choices_.end(); ++i) {
    const uint64_t stored =
        GetVariableCacheNumber(control_.variable, IfrStorageOffset(control_) + i * width, width);
    const auto entry = std::ranges::find(place, choices_.end(), stored, &ControlChoice::value);
    if (entry != choices_.end()) std::iter_swap(place++, entry);
  }
}

size_t TuiOrderList::MeasureHeight() {
  return std::max(CountPromptLines(), CollectControlChoices(control_).choices.size());
}

void TuiOrderList::Draw() {
  SyncOrderFromCache();
  DrawPromptColumn();
  const TextRect values = ValueArea();
  for (size_t i = 0; i < std::min(choices_.size(), values.height); ++i) {
    DrawChoice({values.column, values.row + i, values.width, 1}, i);
  }
}

bool TuiOrderList::HandleChoiceKey(const TUI_ACTION& action) {
  if (MeaningHere(action) != KEY_ACTION::kSelect) return false;
  SyncOrderFromCache();
  if (selected_ >= choices_.size()) selected_ = 0;
  OpenList();
  return true;
}

// Escape ends the list as select does: the moves are kept.
bool TuiOrderList::HandleListAction(const TUI_ACTION& action) {
  const KEY_ACTION meaning = action.IsPointer() ? FollowDrag(action) : action.Meaning();
  if (meaning == KEY_ACTION::kPlus || meaning == KEY_ACTION::kMinus) {
    MoveOrderListEntry(/*up=*/meaning == KEY_ACTION::kPlus);
    return true;
  }
  if (!list_->OnAction(action)) return false;
  selected_ = list_->selected();
  if (list_->finished()) {
    CloseList();
    if (!choices_.empty()) CommitOrder();
  }
  return true;
}

KEY_ACTION TuiOrderList::FollowDrag(const TUI_ACTION& action) {
  const size_t row = action.pointer.row;
  if (!Contains(list_->area(), action.pointer.column, row)) return KEY_ACTION::kNone;
  const size_t entry_row = list_->RowOf(selected_);
  dragging_ = action.Meaning() == KEY_ACTION::kPointerDown && (dragging_ || row == entry_row);
  if (!dragging_ || row == entry_row) return KEY_ACTION::kNone;
  return row < entry_row ? KEY_ACTION::kPlus : KEY_ACTION::kMinus;
}

void TuiOrderList::MoveOrderListEntry(bool up) {
  if (up ? selected_ == 0 : selected_ + 1 >= choices_.size()) return;
  const size_t neighbour = up ? selected_ - 1 : selected_ + 1;
  std::swap(choices_[selected_], choices_[neighbour]);
  list_->SwapItems(selected_, neighbour);
  selected_ = neighbour;
  list_->Select(selected_);
}

void TuiOrderList::CommitOrder() {
  ByteWriter order;
  const size_t width = EntryWidth();
  for (const ControlChoice& entry : choices_) order.Bytes(AsBytes(entry.value).first(width));
  OrderedListLength = choices_.size();
  CommitValue(order.bytes());
  OrderedListLength = 0;
}
