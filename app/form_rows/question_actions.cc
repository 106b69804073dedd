#include "app/form_rows/question_actions.h"

#include "app/advanced/advanced_page.h"
#include "app/dialogs/confirm_box.h"
#include "app/dialogs/password_dialog.h"
#include "app/form_rows/question_values.h"
#include "app/items/navigation.h"
#include "app/session/exit_actions.h"
#include "app/session/screen_handover.h"
#include "core/hii_strings.h"
#include "core/languages.h"
#include "core/state.h"
#include "core/variables/cache.h"
#include "engine/boot/deletion.h"
#include "engine/special_controls.h"
#include "forms/actions.h"
#include "forms/callbacks.h"
#include "forms/conditions.h"
#include "forms/config_routing.h"
#include "forms/list_controls.h"
#include "forms/values.h"
#include "generated/strings.h"
#include "platform/text.h"

namespace {

void BootFromSetup(const SPECIAL_CONTROL_RECORD& record, uint16_t index) {
  // The changed settings only take effect after a reset.
  if (ResetPendingFlag) return ConfirmSaveAndReset();
  if (StayInSetupFlag) return;
  bool started = false;
  {
    const ScreenHandover handover;
    started = BootSpecialControl(record, index);
  }
  RefreshOpenPages();
  if (!started) ShowNotice(STR_WARNING, STR_SHELL_REFUSED);
}

// True when the control has a special purpose that takes the place of opening a page.
bool ActivateControl(FORM_CONTROL& control) {
  const std::optional<SpecialCondition> special = FindConditionQuestion(control);
  if (!special) return false;
  const SPECIAL_CONTROL_RECORD& record = *special->record;
  if (IsBootControl(record)) {
    BootFromSetup(record, special->value);
    return true;
  }
  if ((record.flags & SPECIAL_HAS_KIND) && record.kind == SPECIAL_EXIT_ACTION) {
    RunExitAction(special->value);
    return true;
  }
  RunSpecialControlAction(control, record, special->value);
  return false;
}

// Only a driver that understood the callback can have refused.
bool DriverAllowsLink(const FORM_CONTROL& link) {
  SaveOldControlValue(nullptr);
  const EFI_STATUS status = ReportChangeToDriver(link);
  return status == EFI_SUCCESS || status == EFI_INVALID_PARAMETER || status == EFI_UNSUPPORTED;
}

void FollowLink(FORM_CONTROL& link) {
  const bool handled = ActivateControl(link);
  const PageNumber page_before = CurrentFormPage;
  const bool allowed = link.destination_page != kNoPage && DriverAllowsLink(link);
  // The driver may have asked to leave the form.
  const bool moved = CurrentFormPage != page_before;
  if (handled || moved) return;
  if (allowed) {
    GoToFormPage(link.destination_page);
  } else {
    RefreshFormRows();
  }
}

void RunAction(const FORM_CONTROL& action) {
  if (FORM_CONTROL special = action; ActivateControl(special)) return;
  RouteActionConfig(action);
  SaveOldControlValue(nullptr);
  ReportChangeToDriver(action);
  RefreshOpenPages();
}

// Index 0 is the selector's own first option, which stands for no choice.
void DeleteChosenOption(const FORM_CONTROL& selector, size_t index) {
  const std::vector<ControlChoice> choices = CollectOneOfOptions(selector);
  if (index == 0 || index >= choices.size()) return;
  const auto number = static_cast<uint16_t>(choices[index].value);
  if (selector.variable == kVarDeleteBootOption) {
    DeleteBootOption(number);
  } else {
    DeleteDriverOption(number);
  }
}

// The wake-up time has a date and a time, and the other of the two may have changed meanwhile.
EFI_STATUS WriteDateOrTime(const FORM_CONTROL& control, const EFI_TIME& picked) {
  EFI_TIME time = {};
  if (const EFI_STATUS status = GetControlDateTime(control, time); EFI_ERROR(status)) return status;
  if (control.kind == FORM_CTL_DATE) {
    time.Year = picked.Year;
    time.Month = picked.Month;
    time.Day = picked.Day;
  } else {
    time.Hour = picked.Hour;
    time.Minute = picked.Minute;
    time.Second = picked.Second;
  }
  return SetControlDateTime(control, time);
}

EFI_STATUS WriteValue(const FORM_CONTROL& control, const ItemEvent& event) {
  if (event.time) return WriteDateOrTime(control, *event.time);
  if (control.kind == FORM_CTL_STRING) return SetControlBytes(control, BytesOf(event.text));
  if (!event.number) return EFI_INVALID_PARAMETER;
  if (control.kind != FORM_CTL_ONE_OF) return SetControlNumber(control, *event.number);
  const std::vector<ControlChoice> choices = CollectOneOfOptions(control);
  if (*event.number >= choices.size()) return EFI_INVALID_PARAMETER;
  return SetControlNumber(control, choices[*event.number].value);
}

// Whether the rows of list templates depend on the variable.
bool FeedsListRows(VariableNumber variable) {
  return variable == kVarLanguage || variable == kVarBootOrder || variable == kVarDriverOrder ||
         variable == kVarLegacyDevOrder;
}

}  // namespace

void ActivateStatement(FORM_CONTROL control) {
  if (control.IsPageLink()) {
    FollowLink(control);
  } else if (control.kind == FORM_CTL_ACTION) {
    RunAction(control);
  } else if (control.kind == FORM_CTL_PASSWORD) {
    OpenPasswordDialog(control);
  }
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the change may rebind the control's row.
void ChangeQuestionValue(FORM_CONTROL control, const ItemEvent& event) {
  if (IsDeleteSelector(control)) {
    DeleteChosenOption(control, event.number.value_or(0));
    return RefreshFormRows();
  }

  SaveOldControlValue(&control);
  if (!EFI_ERROR(WriteValue(control, event))) {
    if (!IsDateOrTime(control) || IsCachedDateTime(control)) ReportChangeToDriver(control);
    if (control.Has(CTL_RESET_REQUIRED)) ResetPendingFlag = true;
  }

  if (FeedsListRows(control.variable)) {
    ShowReloadedSettings();
  } else {
    RefreshOpenPages();
  }
  if (const FORM_PAGE* page = GetPageRecord(control.page)) ShowInconsistentError(*page);
}

EFI_STATUS ReportChangeToDriver(const FORM_CONTROL& control) {
  if (!control.Has(CTL_INTERACTIVE)) return EFI_SUCCESS;
  // The renderer paints the screen again after it, in case the driver wrote on the console.
  return CallControlCallback(control, control.question_id, ENGINE_CALLBACK_ACTION::kChange);
}

void ApplyLanguageChoice(size_t index) {
  SetVariableCacheNumber(kVarLanguage, 0, sizeof(uint16_t), index);
  ShowReloadedSettings();
}

void ShowReloadedSettings() {
  FollowCachedLanguage();
  RefreshFormRows();
}
