#include "app/session/exit_actions.h"

#include "app/advanced/advanced_page.h"
#include "app/board/tuning_profile.h"
#include "app/dialogs/change_review.h"
#include "app/dialogs/confirm_box.h"
#include "app/dialogs/message_box.h"
#include "app/form_rows/question_actions.h"
#include "app/front/front_page.h"
#include "app/items/navigation.h"
#include "app/lumo/lumo_page.h"
#include "app/lumo/memory_card.h"
#include "app/session/graphical_setup.h"
#include "app/session/hot_keys.h"
#include "app/session/main_setup.h"
#include "core/boot/order.h"
#include "core/hooks.h"
#include "core/state.h"
#include "core/variables/cache.h"
#include "engine/hook_functions.h"
#include "forms/actions.h"
#include "forms/browser.h"
#include "forms/defaults.h"
#include "generated/strings.h"
#include "toolkit/overlay.h"

namespace {

bool IsLumoPageCurrent() { return CurrentPage && CurrentPage == LumoModePage(); }

void ShowNewSettings() {
  if (IsLumoPageCurrent()) ReloadLumoSettings();
  ShowReloadedSettings();
}

void LoadPreviousValues() {
  EngineDiscardChanges(/*ask=*/false);
  ReadMemoryProfileSetting();
  DropLumoBootOrder();
  ShowNewSettings();
}

// What was saved before still needs its reset.
void DiscardForExit() {
  if (!SettingsSavedFlag) ResetPendingFlag = false;
  LoadPreviousValues();
  SettingsSavedFlag = false;
}

void SaveAndExit() {
  if (SaveSettings()) LeaveSetup();
}

void SaveAndReset() {
  if (!SaveSettings()) return;
  ResetPendingFlag = true;
  LeaveSetup();
}

void SaveAndStay() {
  if (!SaveSettings()) return;
  SettingsSavedFlag = true;
  ShowNewSettings();
}

void DiscardAndExit() {
  DiscardForExit();
  LeaveSetup();
}

void DiscardAndShowFrontPage() {
  // The driver that sent its forms is waiting for setup to end.
  if (!SendFormHandles.empty()) return DiscardAndExit();
  DiscardForExit();
  if (IsOverlayActive()) ToggleOverlay();
  ShowFrontPage();
}

void ResetWithoutSaving() {
  ResetPendingFlag = true;
  SettingsSavedFlag = false;
  LeaveSetup();
}

void LoadOptimizedDefaults() {
  RunHookWithArgs(HOOK_LOAD_DEFAULTS_REQUEST, LoadDefaultsHook, StdDefaultsCache, nullptr);
  ReadMemoryProfileSetting();
  DropLumoBootOrder();
  ShowNewSettings();
  if (IsLumoPageCurrent()) UpdateMemoryProfileText(/*force_disabled=*/true);
}

void SaveUserDefaults() {
  if (EFI_ERROR(StoreCacheSnapshot())) ShowMessageBoxIds(STR_ERROR, STR_SAVE_FAILED);
}

void RestoreUserDefaults() {
  RestoreCacheSnapshot();
  ShowNewSettings();
}

}  // namespace

bool SaveSettings() {
  if (IsLumoPageCurrent()) StoreLumoSettings();
  SyncMemoryProfileSetting();
  std::vector<VariableNumber> unsaved;
  const EFI_STATUS status = SaveSetupVariables(&unsaved);
  if (EFI_ERROR(status)) {
    // A check that refuses has shown its own message.
    if (status != EFI_ABORTED) ShowMessageBoxIdText(STR_ERROR, SaveFailureText(unsaved));
    return false;
  }
  SaveFrontPageLayout();
  return true;
}

void ConfirmSaveAndExit() {
  AskToConfirm(STR_SAVE_AND_EXIT_TITLE, STR_SAVE_AND_EXIT_QUESTION, SaveAndExit);
}

void ConfirmSaveAndReset() {
  AskToConfirm(STR_SAVE_AND_RESET_TITLE, STR_SAVE_AND_RESET_QUESTION, SaveAndReset);
}

void ConfirmSaveChanges() { AskToConfirm(STR_SAVE_TITLE, STR_SAVE_QUESTION, SaveAndStay); }

void ConfirmExitWithoutSaving() {
  AskToConfirm(STR_EXIT_WITHOUT_SAVING_TITLE, STR_EXIT_WITHOUT_SAVING_QUESTION, DiscardAndExit);
}

void ConfirmReturnToFrontPage() {
  AskToConfirm(STR_EXIT_WITHOUT_SAVING_TITLE, STR_EXIT_WITHOUT_SAVING_QUESTION,
               DiscardAndShowFrontPage);
}

void ConfirmResetWithoutSaving() {
  AskToConfirm(STR_RESET_WITHOUT_SAVING_TITLE, STR_RESET_WITHOUT_SAVING_QUESTION,
               ResetWithoutSaving);
}

void ConfirmLoadPreviousValues() {
  AskToConfirm(STR_LOAD_PREVIOUS_TITLE, STR_LOAD_PREVIOUS_QUESTION, LoadPreviousValues);
}

void ConfirmLoadDefaults() {
  AskToConfirm(STR_LOAD_DEFAULTS_TITLE, STR_LOAD_DEFAULTS_QUESTION, LoadOptimizedDefaults);
}

void ConfirmSaveUserDefaults() {
  AskToConfirm(STR_SAVE_USER_DEFAULTS_TITLE, STR_SAVE_QUESTION, SaveUserDefaults);
}

void ConfirmRestoreUserDefaults() {
  AskToConfirm(STR_RESTORE_USER_DEFAULTS_TITLE, STR_RESTORE_USER_DEFAULTS_QUESTION,
               RestoreUserDefaults);
}

void ShowGeneralHelp() {
  if (IsShown(AdvancedModePage())) ShowNotice(STR_HOT_KEY_HELP_TITLE, STR_HOT_KEY_HELP);
}

void LoadPreviousValuesKey() {
  if (IsShown(AdvancedModePage())) ConfirmLoadPreviousValues();
}

void LoadDefaultsKey() {
  if (IsModeShown()) ConfirmLoadDefaults();
}

void ToggleLumoMode() {
  // The board's settings are not among the forms that another driver sends.
  if (!SendFormHandles.empty()) return;
  if (IsShown(AdvancedModePage())) {
    ShowLumoModePage();
  } else if (IsShown(LumoModePage())) {
    ShowAdvancedModePage();
  }
}

void ConfirmSaveAndExitKey() {
  if (IsShown(LumoModePage())) StoreLumoSettings();
  if (IsModeShown()) OpenChangeReview();
}

void OnEscapeKey() {
  if (IsShown(AdvancedModePage())) {
    GoBackOrConfirmExit();
  } else {
    ReturnToCurrentPage();
  }
}

bool RunExitAction(uint16_t id) {
  struct ExitItem {
    ExitAction id;
    void (*handler)();
  };
  static constexpr ExitItem kExitActions[] = {
      {ExitAction::kUpdateFirmware, [] { OpenUpdateUtility(); }},
      {ExitAction::kSaveAndExit, ConfirmSaveAndExit},
      {ExitAction::kExitWithoutSaving, ConfirmExitWithoutSaving},
      {ExitAction::kReviewAndSave, OpenChangeReview},
      {ExitAction::kResetWithoutSaving, ConfirmResetWithoutSaving},
      {ExitAction::kSaveChanges, ConfirmSaveChanges},
      {ExitAction::kLoadPrevious, ConfirmLoadPreviousValues},
      {ExitAction::kLoadDefaults, ConfirmLoadDefaults},
      {ExitAction::kSaveUserDefaults, ConfirmSaveUserDefaults},
      {ExitAction::kRestoreUserDefaults, ConfirmRestoreUserDefaults},
  };
  for (const ExitItem& entry : kExitActions) {
    if (static_cast<uint16_t>(entry.id) != id) continue;
    entry.handler();
    return true;
  }
  return false;
}
