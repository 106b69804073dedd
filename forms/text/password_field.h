// A PASSWORD question. It shows only its prompt, and select runs the password dialog.
#pragma once

#include "forms/text/control.h"
#include "platform/secret.h"

class TuiPasswordField : public TuiControl {
 public:
  bool OnAction(const TUI_ACTION& action) override;

 private:
  bool IsDrivePassword() const { return control_.variable == kVarHddSecurity; }
  bool HoldsPassword() const;

  void RunPasswordDialog();
  // Each of these three steps tells the user why, when it ends the dialog.
  bool ConfirmCurrentPassword() const;
  std::optional<Secret> AskNewPassword() const;
  bool ConfirmNewPassword(const Secret& password) const;
  void Store(const Secret& password) const;

  // Setup and drive passwords come back in upper case.
  std::optional<Secret> AskPasswordText(EFI_STRING_ID title) const;
  bool PasswordMatchesStored(const Secret& typed) const;
};
