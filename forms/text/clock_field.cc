#include "forms/text/clock_field.h"

#include "core/number_text.h"
#include "core/screen/text_drawing.h"
#include "core/screen/text_layout.h"
#include "forms/callbacks.h"
#include "forms/text/date_time_refresh.h"
#include "forms/values.h"

bool TuiClockField::SetFocused(bool focused) {
  if (focused != focused_) part_ = 0;
  return TuiControl::SetFocused(focused);
}

EFI_TIME TuiClockField::Read() const {
  EFI_TIME time = {};
  GetControlDateTime(control_, time);
  return time;
}

bool TuiClockField::Write(const EFI_TIME& time) const {
  return !EFI_ERROR(SetControlDateTime(control_, time));
}

uint16_t TuiClockField::StepRound(uint16_t number, bool up, uint16_t first, uint16_t last) {
  if (up) return number >= last ? first : number + 1;
  return number <= first || number > last ? last : number - 1;
}

void TuiClockField::DrawParts(const EFI_TIME& time, std::u16string_view lead,
                              char16_t separator) const {
  DrawPromptColumn();
  BlankCells(ValueArea(), ValueAttribute(false));
  size_t column = ValueArea().column;
  const auto draw = [&](const std::u16string& text, bool highlighted) {
    DrawStringAt(column, area_.row, text, ValueAttribute(highlighted));
    column += StringCells(text);
  };
  draw(u'[' + std::u16string(lead), false);
  for (size_t part = 0; part < kParts; ++part) {
    const bool selected = focused_ && part == part_;
    draw(selected && editing_ ? typed_ : PartText(time, part), selected);
    draw({part + 1 < kParts ? separator : u']'}, false);
  }
}

KEY_ACTION TuiClockField::MeaningOf(const TUI_ACTION& action) const {
  if (action.IsKey()) return action.Meaning();
  const bool is_hit = DateTimeMethodsRouted ? action.pointer.row == area_.row : IsHit(action);
  return is_hit && action.Meaning() == KEY_ACTION::kSelect ? KEY_ACTION::kSelect
                                                           : KEY_ACTION::kNone;
}

bool TuiClockField::OnAction(const TUI_ACTION& action) {
  if (action.IsTimer()) return RefreshValueOnTick();
  if (!focused_ || IsReadOnly()) return false;

  const KEY_ACTION meaning = MeaningOf(action);
  if (meaning == KEY_ACTION::kEscape) return std::exchange(editing_, false);
  if (meaning == KEY_ACTION::kDigit) {
    if (!editing_) BeginEdit();
    typed_ = typed_.substr(1) + action.key.character;
    return true;
  }

  CommitTyped();
  switch (meaning) {
    case KEY_ACTION::kTab:
    case KEY_ACTION::kSelect:
      part_ = (part_ + 1) % kParts;
      return true;
    case KEY_ACTION::kShiftTab:
      part_ = (part_ + kParts - 1) % kParts;
      return true;
    case KEY_ACTION::kPlus:
    case KEY_ACTION::kMinus:
      Step(/*up=*/meaning == KEY_ACTION::kPlus);
      BeginEdit();  // The driver hears of the step when the edit is committed.
      return true;
    default:
      return false;
  }
}

void TuiClockField::BeginEdit() {
  typed_ = PartText(Read(), part_);
  editing_ = true;
}

void TuiClockField::CommitTyped() {
  if (!std::exchange(editing_, false)) return;
  const uint8_t storage = control_.opcode.As<EFI_IFR_DATE>().Flags & EFI_QF_DATE_TIME_STORAGE;
  const bool in_variable = storage == EFI_QF_STORAGE_NORMAL;
  SaveOldControlValue(in_variable ? &control_ : nullptr);
  Write(WithTypedPart(static_cast<uint16_t>(ParseNumber(typed_, NumberBase::kDecimal))));
  if (in_variable) ReportChange();
}
