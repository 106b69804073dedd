#include "forms/text/action_item.h"

#include "core/state.h"
#include "forms/callbacks.h"
#include "forms/config_routing.h"
#include "forms/ifr_readers.h"

bool TuiActionItem::OnAction(const TUI_ACTION& action) {
  if (action.IsTimer()) return OnTick();
  if (MeaningHere(action) != KEY_ACTION::kSelect) return false;
  if (control_.Has(CTL_RESET_REQUIRED)) ResetPendingFlag = true;
  RouteActionConfig(control_);
  SaveOldControlValue(nullptr);
  ReportChange();
  return true;
}

bool TuiActionItem::OnTick() {
  if (!CountRefreshTick()) return false;
  if (!IsTimedAction(control_) || !control_.Has(CTL_INTERACTIVE)) return true;
  return !EFI_ERROR(CallActionCallback(control_, control_.question_id));
}
