// A drive with ATA security, for the host tests and for the driver that puts one on the machine.
#pragma once

#include <algorithm>
#include <string>

#include "platform/protocols/hdd_security.h"

class LockableDrive : public HDD_SECURITY_PROTOCOL {
 public:
  // A drive with a user password is locked at power-on.
  LockableDrive(std::string user, std::string master)
      : HDD_SECURITY_PROTOCOL{},
        user_password(std::move(user)),
        master_password(std::move(master)),
        locked(!user_password.empty()) {
    bus = Bus::kPortless;
    std::ranges::fill(model, ' ');
    std::ranges::copy(std::string_view("Lockable drive"), model);

    GetStatus = [](HDD_SECURITY_PROTOCOL* self, uint16_t* status) {
      *status = Of(self).Status();
      return EFI_SUCCESS;
    };
    GetPasswordFlags = [](HDD_SECURITY_PROTOCOL* self, uint32_t* flags) {
      *flags = (Of(self).user_password.empty() ? 0 : kUserPasswordSet) |
               (Of(self).master_password.empty() ? 0 : kMasterPasswordSet);
      return EFI_SUCCESS;
    };
    Unlock = [](HDD_SECURITY_PROTOCOL* self, Password which, const char* text) {
      return Of(self).Open(which, text);
    };
    SetPassword = [](HDD_SECURITY_PROTOCOL* self, Password which, const char* text, uint16_t) {
      return Of(self).Change(which, text);
    };
    ClearPassword = [](HDD_SECURITY_PROTOCOL* self, Password which, const char* text) {
      return text == Of(self).Stored(which) ? Of(self).Change(which, "") : EFI_ACCESS_DENIED;
    };
    Freeze = [](HDD_SECURITY_PROTOCOL* self) {
      Of(self).frozen = !Of(self).locked;
      Of(self).on_change(Of(self));
      return Of(self).frozen ? EFI_SUCCESS : EFI_ACCESS_DENIED;
    };
  }

  std::string user_password;
  std::string master_password;
  bool locked;
  bool frozen = false;
  int attempts_left = 5;
  void (*on_change)(const LockableDrive&) = [](const LockableDrive&) {};

 private:
  static LockableDrive& Of(HDD_SECURITY_PROTOCOL* self) {
    return *static_cast<LockableDrive*>(self);
  }

  std::string& Stored(Password which) {
    return which == Password::kUser ? user_password : master_password;
  }

  uint16_t Status() const {
    return kSupported | (user_password.empty() ? 0 : kEnabled) | (locked ? kLocked : 0) |
           (frozen ? kFrozen : 0) | (attempts_left > 0 ? 0 : kAttemptsUsedUp);
  }

  EFI_STATUS Open(Password which, const char* text) {
    if (attempts_left <= 0 || frozen || Stored(which).empty() || text != Stored(which)) {
      --attempts_left;
      return EFI_ACCESS_DENIED;
    }
    locked = false;
    on_change(*this);
    return EFI_SUCCESS;
  }

  EFI_STATUS Change(Password which, const char* text) {
    if (locked || frozen) return EFI_ACCESS_DENIED;
    Stored(which) = text;
    on_change(*this);
    return EFI_SUCCESS;
  }
};
