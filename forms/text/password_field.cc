#include "forms/text/password_field.h"

#include "core/devices/hdd_security.h"
#include "core/hii_strings.h"
#include "core/passwords.h"
#include "core/variables/cache.h"
#include "forms/callbacks.h"
#include "forms/ifr_readers.h"
#include "forms/text/input_popup.h"
#include "forms/text/message_box.h"
#include "forms/values.h"
#include "generated/strings.h"
#include "platform/protocols/setup_data_access.h"
#include "platform/text.h"

namespace {

constexpr CONFIRM_PRESET kAskToClear = {.title_id = STR_WARNING,
                                        .body_id = STR_CLEAR_PASSWORD_QUESTION};

}  // namespace

bool TuiPasswordField::OnAction(const TUI_ACTION& action) {
  if (IsReadOnly() || MeaningHere(action) != KEY_ACTION::kSelect) return false;
  RunPasswordDialog();
  return true;
}

bool TuiPasswordField::HoldsPassword() const {
  return IsDrivePassword() ? !EFI_ERROR(CheckHddPasswordControl(control_))
                           : ControlStringIsSet(control_);
}

void TuiPasswordField::RunPasswordDialog() {
  if (HoldsPassword() && !ConfirmCurrentPassword()) return;
  const std::optional<Secret> password = AskNewPassword();
  if (!password) return;
  const bool user_agreed_to_clear = password->empty() && !IsDrivePassword();
  if (user_agreed_to_clear || ConfirmNewPassword(*password)) Store(*password);
}

bool TuiPasswordField::ConfirmCurrentPassword() const {
  const std::optional<Secret> typed = AskPasswordText(STR_ENTER_CURRENT_PASSWORD);
  if (!typed) return false;
  if (PasswordMatchesStored(*typed)) return true;
  ShowErrorBox(STR_INVALID_PASSWORD);
  return false;
}

std::optional<Secret> TuiPasswordField::AskNewPassword() const {
  while (std::optional<Secret> password = AskPasswordText(STR_CREATE_NEW_PASSWORD)) {
    if (!password->empty()) {
      if (password->size() >= IfrLowerBound(control_.opcode)) return password;
      ShowErrorBox(STR_INVALID_INPUT_RANGE);
      break;
    }
    if (IsDrivePassword()) return password;
    if (!HoldsPassword()) {
      ShowErrorBox(STR_INVALID_PASSWORD);
      break;
    }
    // The box does not put the screen back, and after "No" another popup follows.
    std::unique_ptr<SCREEN_BUFFER> screen = SaveScreenBuffer();
    if (ShowConfirmBox(kAskToClear, ButtonLayout::kYesNo) == kFirstButton) return password;
    RestoreScreenBuffer(std::move(screen));
  }
  return std::nullopt;
}

bool TuiPasswordField::ConfirmNewPassword(const Secret& password) const {
  const std::optional<Secret> again = AskPasswordText(STR_CONFIRM_NEW_PASSWORD);
  if (!again) return false;
  if (again->view() == password.view()) return true;
  ShowErrorBox(STR_INVALID_PASSWORD);
  return false;
}

void TuiPasswordField::Store(const Secret& password) const {
  SaveOldPasswordText(&control_, password.view());
  SaveOldControlValue(&control_);
  const EFI_STATUS status = Notify({.text = password.view()});
  if (IsDrivePassword()) RefreshHddSecurityRecord();
  if (EFI_ERROR(status)) {
    ShowErrorBox(STR_INVALID_PASSWORD);
  } else {
    ReportChange();
  }
  SaveOldPasswordText(nullptr, {});
  SaveOldControlValue(nullptr);
}

std::optional<Secret> TuiPasswordField::AskPasswordText(EFI_STRING_ID title) const {
  TuiInputPopup popup(GetHiiString(title), IfrUpperBound(control_.opcode));
  popup.SetPasswordMode(true);
  std::optional<Secret> text = popup.Ask();
  if (text && IsEnginePasswordControl(control_)) UpcaseAsciiLetters({text->data(), text->size()});
  return text;
}

// A setup password may be stored plain or encoded.
bool TuiPasswordField::PasswordMatchesStored(const Secret& typed) const {
  if (IsDrivePassword()) return !EFI_ERROR(CheckHddPasswordControl(control_, typed.view()));
  SecretBytes stored(IfrStorageWidth(control_.opcode));
  GetVariableCacheValue(control_.variable, IfrStorageOffset(control_), stored);
  SecretBytes plain(stored.size());
  CopyBytes(plain, BytesOf(typed.view()));
  return stored == plain || (IsEnginePasswordControl(control_) &&
                             stored == EncodePasswordCopy(typed.view(), stored.size()));
}
