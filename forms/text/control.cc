#include "forms/text/control.h"

#include "core/hii_strings.h"
#include "core/hooks.h"
#include "core/screen/layout_defaults.h"
#include "core/screen/text_layout.h"
#include "forms/callbacks.h"
#include "forms/conditions.h"
#include "forms/text/setup_app.h"
#include "forms/values.h"
#include "platform/uefi/console.h"

namespace {

bool IsShownState(CTL_CONDITION_STATE state) {
  return state == COND_NORMAL || state == COND_GRAYED;
}

}  // namespace

TuiControl::TuiControl()
    : colors_(RunColorSchemeHook()),
      foreground_(colors_.control_foreground),
      background_(colors_.control_background) {}

EFI_STATUS TuiControl::Bind(const FORM_CONTROL& control) {
  if (!control.opcode || !control.Has(CTL_VALID)) return EFI_UNSUPPORTED;
  control_ = control;
  refresh_countdown_ = control.refresh_ticks();
  return EFI_SUCCESS;
}

bool TuiControl::SetFocused(bool focused) {
  if (focused && GetControlConditionState(control_) != COND_NORMAL) return false;
  focused_ = focused;
  if (!focused) editing_ = false;
  return true;
}

void TuiControl::MoveTo(size_t column, size_t row) {
  area_.column = column;
  area_.row = row;
}

void TuiControl::Resize(size_t width, size_t height) {
  area_.width = width;
  area_.height = height;
}

void TuiControl::SetColors(uint8_t foreground, uint8_t background) {
  if (foreground != 0) foreground_ = foreground;
  if (background != 0) background_ = background;
}

size_t TuiControl::MeasureHeight() { return WrapText(Prompt(), area_.width).size(); }

void TuiControl::Paint() {
  const CTL_CONDITION_STATE state = GetControlConditionState(control_);
  if (!IsShownState(state) || area_.height == 0) return;
  grayed_ = state == COND_GRAYED;
  Draw();
  MarkRowsDirty(area_.row, area_.row + area_.height - 1);
}

bool TuiControl::IsShown() const { return IsShownState(GetControlConditionState(control_)); }

void TuiControl::Draw() { DrawTextIn(area_, Prompt(), ValueAttribute(focused_)); }

std::u16string TuiControl::Prompt() const {
  return prompt_ ? *prompt_ : GetHiiString(control_.hii_handle, control_.prompt_id);
}

uint8_t TuiControl::Attribute(uint8_t foreground, uint8_t background) const {
  return (grayed_ ? uint8_t{EFI_DARKGRAY} : foreground) | background;
}

uint8_t TuiControl::ValueAttribute(bool highlighted) const {
  return highlighted ? Attribute(colors_.focused_foreground, colors_.focused_background)
                     : Attribute(foreground_, background_);
}

TextRect TuiControl::PromptArea() const {
  const size_t pane_column = Remaining(area_.column, PaneSideMargin);
  return {area_.column, area_.row, Remaining(ValueColumnOffset, pane_column + EntryFieldMargin),
          area_.height};
}

TextRect TuiControl::ValueArea() const {
  return {area_.column + ValueColumnOffset, area_.row, Remaining(area_.width, ValueColumnOffset),
          area_.height};
}

void TuiControl::DrawPromptColumn() const {
  DrawTextIn(PromptArea(), Prompt(),
             Attribute(focused_ ? colors_.focused_prompt : colors_.prompt, background_));
}

size_t TuiControl::CountPromptLines() const {
  return WrapText(Prompt(), PromptArea().width).size();
}

size_t TuiControl::CountValueLines(std::u16string_view value) const {
  return WrapText(value, ValueArea().width).size();
}

bool TuiControl::IsHit(const TUI_ACTION& action) const {
  return action.IsPointer() && Contains(area_, action.pointer.column, action.pointer.row);
}

KEY_ACTION TuiControl::MeaningHere(const TUI_ACTION& action) const {
  return action.IsKey() || IsHit(action) ? action.Meaning() : KEY_ACTION::kNone;
}

bool TuiControl::CountRefreshTick() {
  if (refresh_countdown_ == 0) return false;
  --refresh_countdown_;
  if (refresh_countdown_ != 0) return false;
  refresh_countdown_ = control_.refresh_ticks();
  return true;
}

bool TuiControl::RefreshValueOnTick() {
  return !editing_ && !CurrentPageHasActiveControl() && CountRefreshTick() &&
         !EFI_ERROR(LoadControlValue(control_));
}

EFI_STATUS TuiControl::Notify(const TUI_NOTIFY& record) const {
  return notify_ ? notify_(control_, record) : EFI_SUCCESS;
}

EFI_STATUS TuiControl::ReportChange() const {
  if (!control_.Has(CTL_INTERACTIVE)) return EFI_SUCCESS;
  return CallControlCallback(control_, control_.question_id, ENGINE_CALLBACK_ACTION::kChange);
}

EFI_STATUS TuiControl::CommitValue(ByteSpan value) const {
  SaveOldControlValue(&control_);
  Notify({.value = value});
  return ReportChange();
}

FORM_CONTROL MakeSyntheticControl(FORM_CTL_KIND kind, EFI_STRING_ID prompt_id,
                                  EFI_STRING_ID help_id) {
  static constexpr uint8_t kEmptySubtitle[] = {EFI_IFR_SUBTITLE_OP, 7, 0, 0, 0, 0, 0};
  FORM_CONTROL control;
  control.hii_handle = kEnginePackage;
  control.kind = kind;
  control.flags = CTL_VALID;
  control.prompt_id = prompt_id;
  control.help_id = help_id;
  control.opcode = IfrOpcode(kEmptySubtitle);
  return control;
}
