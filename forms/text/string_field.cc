#include "forms/text/string_field.h"

#include "forms/ifr_readers.h"
#include "forms/text/input_popup.h"
#include "forms/text/message_box.h"
#include "forms/values.h"
#include "generated/strings.h"

size_t TuiStringField::MeasureHeight() {
  return std::max(CountPromptLines(), CountValueLines(GetControlText(control_)));
}

void TuiStringField::Draw() {
  const std::u16string text = GetControlText(control_);
  if (focused_ && text.empty()) {
    DrawTextIn(PromptArea(), Prompt(), ValueAttribute(true));
  } else {
    DrawPromptColumn();
  }
  DrawTextIn(ValueArea(), text, ValueAttribute(focused_));
}

bool TuiStringField::OnAction(const TUI_ACTION& action) {
  if (action.IsTimer()) return RefreshValueOnTick();
  if (IsReadOnly() || MeaningHere(action) != KEY_ACTION::kSelect) return false;

  const std::optional<Secret> text = AskStringText();
  if (!text) return true;
  // The popup takes no more than the upper bound.
  if (text->size() < IfrLowerBound(control_.opcode)) {
    ShowErrorBox(STR_INVALID_INPUT_RANGE);
  } else {
    CommitValue(BytesOf(text->view()));
  }
  return true;
}

std::optional<Secret> TuiStringField::AskStringText() const {
  TuiInputPopup popup(Prompt(), IfrUpperBound(control_.opcode));
  popup.SetText(GetControlText(control_));
  return popup.Ask();
}
