// The rules for setting, changing and clearing the password of a question.
#pragma once

#include "core/form_database.h"
#include "platform/secret.h"

enum class PASSWORD_CHECK_RESULT {
  kStored = 1,
  kClearRequested = 2,  // The current password is right, and no new one was given.
  kInvalid = 3,         // The new one does not do, or could not be stored.
  kWrongCurrent = 4,
};

struct TypedPasswords {
  Secret current;
  Secret replacement;
  Secret confirmation;
};

// Whether the question has a password that must be given before it can be changed.
bool IsPasswordStored(const FORM_CONTROL& control);

// Checks what was typed and stores the new password: a drive's in the drive, any other in the
// cache.
PASSWORD_CHECK_RESULT CheckPasswordDialog(const FORM_CONTROL& control, TypedPasswords typed);
bool ClearPassword(const FORM_CONTROL& control);
