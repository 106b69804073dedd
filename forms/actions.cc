#include "forms/actions.h"

#include <algorithm>

#include "core/boot/deletion.h"
#include "core/boot/legacy_order.h"
#include "core/boot/order.h"
#include "core/form_tables.h"
#include "core/hii_strings.h"
#include "core/hooks.h"
#include "core/languages.h"
#include "core/post/post_services.h"
#include "core/state.h"
#include "core/variables/cache.h"
#include "forms/callbacks.h"
#include "forms/conditions.h"
#include "forms/ifr_readers.h"
#include "forms/lookups.h"
#include "forms/text/message_box.h"
#include "forms/values.h"
#include "generated/strings.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/protocols/setup_data_access.h"

namespace {

constexpr CONFIRM_PRESET kAskDiscard = {.title_id = STR_LOAD_PREVIOUS_TITLE,
                                        .body_id = STR_LOAD_PREVIOUS_QUESTION};
constexpr CONFIRM_PRESET kAskSaveAndReset = {.title_id = STR_SAVE_AND_RESET_TITLE,
                                             .body_id = STR_SAVE_AND_RESET_QUESTION};
constexpr CONFIRM_PRESET kAskExit = {.title_id = STR_EXIT_WITHOUT_SAVING_TITLE,
                                     .body_id = STR_EXIT_WITHOUT_SAVING_QUESTION};

// These hold a choice of the user's that is no setting, or the state of a page.
constexpr VariableNumber kNeverDefaulted[] = {
    kVarLanguage,          kVarUserDefaults,    kVarHddSecurity,
    kVarDeleteBootOption,  kVarAddBootOption,   kVarLegacyGroupCount,
    kVarLegacyDeviceCount, kVarAddDriverOption, kVarDeleteDriverOption};

bool IsConfirmed(const CONFIRM_PRESET* question) {
  constexpr uint8_t kYes = 0;
  return !question || ShowConfirmBox(*question, ButtonLayout::kYesNo) == kYes;
}

bool DriverSetsDefault(const FORM_CONTROL& control) {
  return control.Has(CTL_INTERACTIVE) &&
         CallControlCallback(control, control.question_id,
                             ENGINE_CALLBACK_ACTION::kStandardDefaults) == EFI_SUCCESS;
}

void LoadControlDefault(const FORM_CONTROL& control, const VariableCache& defaults) {
  if (DriverSetsDefault(control) || control.Has(CTL_EXPR_DEFAULT)) return;
  const VariableNumber number = control.variable;
  const ByteSpan value = defaults[number].bytes();
  const size_t offset = IfrStorageOffset(control);
  const size_t width = ControlStorageWidth(control);
  if (width == 0 || offset + width > value.size() ||
      std::ranges::count(kNeverDefaulted, number) != 0)
    return;

  if (number == kVarLegacyDevOrder) {
    ReorderLegacyDevOrder(value);
  } else if (IsOrderVariable(number)) {
    if (Buffer order = Buffer::CopyOf(value)) WorkingVariableCache.Entry(number) = std::move(order);
  } else {
    VariableCacheAccess(kCacheWrite, WorkingVariableCache, number, offset,
                        value.subspan(offset, width));
  }
}

}  // namespace

EFI_STATUS SaveSetupVariables(std::vector<VariableNumber>* unsaved) {
  if (ShowNoSubmitError()) return EFI_ABORTED;
  return WriteSetupVariables(unsaved);
}

EFI_STATUS EngineDiscardChanges(bool ask) {
  if (ask && !IsConfirmed(&kAskDiscard)) return EFI_ABORTED;
  RestoreDeletedOptions();
  FreeVariableStoreCopy();
  // As on entering setup, defaults stand in for what has no stored value.
  LoadVariableCache(&StdDefaultsCache);
  // The language is stored as soon as it is chosen, so reloading does not undo it.
  if (!SetupEntryLanguage.empty()) WriteEngineVariable(kVarLanguage, SetupEntryLanguage.bytes());
  RunHook(HOOK_AFTER_DISCARD);
  CacheLegacyDeviceCount();
  if (!SettingsSavedFlag) ResetPendingFlag = false;
  CallbackAllInteractive(ENGINE_CALLBACK_ACTION::kRetrieve);
  return SignalNamedEvent(AFTER_DISCARD_EVENT);
}

void EngineLoadDefaults(const VariableCache& defaults, const CONFIRM_PRESET* question) {
  if (!IsConfirmed(question)) return;
  SaveOldControlValue(nullptr);
  for (const FORM_PAGE& page : FormPageTable) {
    for (const FORM_CONTROL* control : page.controls) LoadControlDefault(*control, defaults);
  }
  SignalNamedEvent(DEFAULTS_LOADED_EVENT);
  CacheLegacyDeviceCount();
  ResetPendingFlag = true;
  RunHook(HOOK_AFTER_LOAD_DEFAULTS);
}

std::u16string SaveFailureText(std::span<const VariableNumber> unsaved) {
  const std::vector<std::u16string> titles = TitlesOfFormsetsStoringIn(unsaved);
  if (titles.empty()) return GetHiiString(STR_SAVE_FAILED);
  std::u16string lines;
  for (const std::u16string& title : titles) lines += u"\n" + title;
  return Format(GetHiiString(STR_SAVE_FAILED_IN), lines);
}

bool EngineSaveChanges(const CONFIRM_PRESET* question) {
  if (!IsConfirmed(question)) return false;
  std::vector<VariableNumber> unsaved;
  const EFI_STATUS status = SaveSetupVariables(&unsaved);
  if (EFI_ERROR(status) && status != EFI_ABORTED) {
    uint8_t choice = 0;
    PostServices.MessageBox(GetHiiString(STR_SUBMIT_ERROR).c_str(),
                            SaveFailureText(unsaved).c_str(), ButtonLayout::kOk, &choice);
  }
  return !EFI_ERROR(status);
}

bool EngineSaveAndExit() {
  if (!EngineSaveChanges(&kAskSaveAndReset)) return false;
  SettingsSavedFlag = true;
  ResetPendingFlag = true;
  return true;
}

bool EngineDiscardAndExit() {
  if (!IsConfirmed(&kAskExit)) return false;
  EngineDiscardChanges(false);
  SettingsSavedFlag = false;
  return true;
}
