#include "app/dialogs/password_change.h"

#include "app/form_rows/question_actions.h"
#include "core/devices/hdd_security.h"
#include "core/passwords.h"
#include "core/variables/cache.h"
#include "forms/callbacks.h"
#include "forms/ifr_readers.h"
#include "forms/values.h"
#include "platform/text.h"

namespace {

bool IsDrivePassword(const FORM_CONTROL& control) { return control.variable == kVarHddSecurity; }

SecretBytes StoredForm(const FORM_CONTROL& control, std::u16string_view text) {
  const size_t width = IfrStorageWidth(control.opcode);
  if (IsEnginePasswordControl(control)) return EncodePasswordCopy(text, width);
  SecretBytes bytes(width);
  CopyBytes(bytes, BytesOf(text));
  return bytes;
}

bool IsCurrentPassword(const FORM_CONTROL& control, std::u16string_view text) {
  if (IsDrivePassword(control)) return !EFI_ERROR(CheckHddPasswordControl(control, text));
  SecretBytes stored(IfrStorageWidth(control.opcode));
  GetVariableCacheValue(control.variable, IfrStorageOffset(control), stored);
  return stored == StoredForm(control, text);
}

bool StorePassword(const FORM_CONTROL& control, std::u16string_view text) {
  SaveOldPasswordText(&control, text);
  SaveOldControlValue(&control);
  EFI_STATUS status = IsDrivePassword(control)
                          ? ApplyHddPasswordControl(control, text)
                          : SetControlBytes(control, StoredForm(control, text));
  if (IsDrivePassword(control)) RefreshHddSecurityRecord();
  if (!EFI_ERROR(status)) ReportChangeToDriver(control);
  SaveOldPasswordText(nullptr, {});
  SaveOldControlValue(nullptr);
  return !EFI_ERROR(status);
}

}  // namespace

bool IsPasswordStored(const FORM_CONTROL& control) {
  return IsDrivePassword(control) ? !EFI_ERROR(CheckHddPasswordControl(control))
                                  : ControlStringIsSet(control);
}

PASSWORD_CHECK_RESULT CheckPasswordDialog(const FORM_CONTROL& control, TypedPasswords typed) {
  using enum PASSWORD_CHECK_RESULT;
  // The prompts at power-on do not tell the cases apart.
  if (IsEnginePasswordControl(control)) {
    for (Secret* text : {&typed.current, &typed.replacement, &typed.confirmation}) {
      UpcaseAsciiLetters({text->data(), text->size()});
    }
  }

  if (typed.current.empty()) {
    if (IsPasswordStored(control)) return kInvalid;
  } else if (!IsCurrentPassword(control, typed.current.view())) {
    return kWrongCurrent;
  } else if (typed.replacement.empty() && typed.confirmation.empty() && !IsDrivePassword(control)) {
    return kClearRequested;
  }

  const size_t length = typed.replacement.size();
  const bool acceptable = length >= IfrLowerBound(control.opcode) &&
                          length <= IfrUpperBound(control.opcode) &&
                          typed.replacement.view() == typed.confirmation.view();
  return acceptable && StorePassword(control, typed.replacement.view()) ? kStored : kInvalid;
}

bool ClearPassword(const FORM_CONTROL& control) { return StorePassword(control, {}); }
