#include "forms/text/choice_box.h"

#include <algorithm>

#include "core/boot/legacy_order.h"
#include "core/boot/options.h"
#include "core/hii_strings.h"
#include "core/variables/cache.h"
#include "forms/values.h"

namespace {

constexpr size_t kBrackets = 2;

// The option that the boot or driver order has next to the control's own; its own at either end.
uint16_t AdjacentOption(const FORM_CONTROL& control, bool up) {
  const bool is_boot = control.variable == kVarBootOrder;
  const size_t count = is_boot ? BootOptions.size() : DriverOptions.size();
  const uint16_t disabled = is_boot ? BootDisabledMarker : DriverDisabledMarker;
  const auto entry_at = [&](size_t place) {
    return static_cast<uint16_t>(
        GetVariableCacheNumber(control.variable, place * sizeof(uint16_t), sizeof(uint16_t)));
  };

  const size_t place = IfrStorageOffset(control) / sizeof(uint16_t);
  const uint16_t own = entry_at(place);
  if (own == disabled) return own;
  if (up) return entry_at(Remaining(place, 1));
  return place + 1 < count && entry_at(place + 1) != disabled ? entry_at(place + 1) : own;
}

}  // namespace

void TuiChoiceBox::CollectChoices() {
  ControlChoices collected = CollectControlChoices(control_);
  choice_package_ = collected.hii_handle;
  choices_ = std::move(collected.choices);
}

std::u16string TuiChoiceBox::ChoiceText(size_t index) const {
  return index < choices_.size() ? GetHiiString(choice_package_, choices_[index].text_id) : u"";
}

std::optional<size_t> TuiChoiceBox::FindChoiceIndex(uint64_t value) const {
  const auto found = std::ranges::find(choices_, value, &ControlChoice::value);
  if (found == choices_.end()) return std::nullopt;
  return found - choices_.begin();
}

// A cached value that is none of the choices becomes the default, or else the smallest.
void TuiChoiceBox::SyncChoiceIndex() {
  CollectChoices();
  std::optional<size_t> index = FindChoiceIndex(GetControlNumber(control_));
  selected_ = index.value_or(0);
  if (index || choices_.empty() || IsOrderVariable(control_.variable)) return;

  if (!control_.standard_default.empty()) {
    std::vector<uint8_t> standard(control_.standard_default.size());
    GetVariableCacheValue(control_.variable, IfrStorageOffset(control_), standard,
                          /*standard_defaults=*/true);
    index = FindChoiceIndex(LoadUnsigned(standard));
  }
  const auto smallest = std::ranges::min_element(choices_, {}, &ControlChoice::value);
  selected_ = index.value_or(smallest - choices_.begin());
  SetControlNumber(control_, choices_[selected_].value);
}

size_t TuiChoiceBox::MeasureHeight() {
  SyncChoiceIndex();
  return std::max(CountPromptLines(), CountValueLines(u'[' + ChoiceText(selected_) + u']'));
}

void TuiChoiceBox::Paint() {
  if (list_) return list_->Paint();
  TuiControl::Paint();
}

void TuiChoiceBox::Draw() {
  SyncChoiceIndex();
  DrawPromptColumn();
  DrawChoice(ValueArea(), selected_);
}

void TuiChoiceBox::DrawChoice(TextRect area, size_t index) const {
  std::u16string text = ChoiceText(index);
  if (area.height == 1) text = ShortenToCells(text, Remaining(area.width, kBrackets));
  BlankCells(area, ValueAttribute(false));
  DrawTextIn(area, u'[' + text + u']', ValueAttribute(focused_));
}

bool TuiChoiceBox::OnAction(const TUI_ACTION& action) {
  if (action.IsTimer()) return RefreshValueOnTick();
  if (IsReadOnly() || !focused_) return false;
  return list_ ? HandleListAction(action) : HandleChoiceKey(action);
}

bool TuiChoiceBox::HandleChoiceKey(const TUI_ACTION& action) {
  const KEY_ACTION meaning = MeaningHere(action);
  if (meaning == KEY_ACTION::kSelect) {
    SyncChoiceIndex();
    OpenList();
    return true;
  }
  if (meaning != KEY_ACTION::kPlus && meaning != KEY_ACTION::kMinus) return false;
  if (IsOrderVariable(control_.variable)) {
    MoveOrderEntry(/*up=*/meaning == KEY_ACTION::kPlus);
  } else {
    Step(/*forwards=*/meaning == KEY_ACTION::kPlus);
  }
  return true;
}

bool TuiChoiceBox::HandleListAction(const TUI_ACTION& action) {
  if (!list_->OnAction(action)) return false;
  if (!list_->finished()) return true;
  const size_t choice = list_->choice().value_or(selected_);
  CloseList();
  if (choice != selected_) CommitChoice(choice);
  return true;
}

void TuiChoiceBox::OpenList() {
  std::vector<TuiListPopup::Item> items;
  items.reserve(choices_.size());
  for (size_t i = 0; i < choices_.size(); ++i) items.push_back({.text = ChoiceText(i)});
  list_ = std::make_unique<TuiListPopup>();
  list_->BindChoices(Prompt(), std::move(items));
  list_->Select(selected_);
  editing_ = true;
}

void TuiChoiceBox::CloseList() {
  list_.reset();
  editing_ = false;
}

void TuiChoiceBox::Step(bool forwards) {
  SyncChoiceIndex();
  const size_t count = choices_.size();
  if (count != 0) CommitChoice((selected_ + (forwards ? 1 : count - 1)) % count);
}

void TuiChoiceBox::CommitChoice(size_t index) {
  selected_ = index;
  CommitValue(AsBytes(choices_[index].value));
}

// The cache makes room for an entry that is written to another's place, so the two change places.
void TuiChoiceBox::MoveOrderEntry(bool up) {
  const uint16_t entry = control_.variable == kVarLegacyDevOrder
                             ? GetAdjacentLegacyDevice(control_, up)
                             : AdjacentOption(control_, up);
  Notify({.value = AsBytes(entry)});
}
