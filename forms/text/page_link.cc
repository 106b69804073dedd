#include "forms/text/page_link.h"

#include "core/screen/layout_defaults.h"
#include "core/screen/text_drawing.h"
#include "forms/callbacks.h"
#include "forms/text/setup_calls.h"

void TuiPageLink::Draw() {
  const uint8_t attribute = focused_ ? Attribute(colors_.focused_prompt, colors_.focused_background)
                                     : Attribute(colors_.prompt, background_);
  DrawStringAt(Remaining(area_.column, PaneSideMargin), area_.row, u"► ", attribute);
  DrawTextIn(area_, Prompt(), attribute);
}

bool TuiPageLink::OnAction(const TUI_ACTION& action) {
  if (action.IsTimer()) return CountRefreshTick();
  if (!focused_ || MeaningHere(action) != KEY_ACTION::kSelect) return false;
  Follow();
  return true;
}

void TuiPageLink::Follow() {
  Notify({.page = control_.destination_page});
  SaveOldControlValue(nullptr);
  const EFI_STATUS answer = ReportChange();
  if (EFI_ERROR(answer) && answer != EFI_UNSUPPORTED) {
    Notify({.page = control_.page});
    return;
  }
  const PageNumber destination = control_.destination_page;
  if (const auto activate = TextSetupCallsInUse().activate_special_control) activate(control_);
  // Repairing a driver may lead to a form of the driver's own.
  if (control_.destination_page != destination) Notify({.page = control_.destination_page});
}
