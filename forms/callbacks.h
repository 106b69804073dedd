// Telling drivers about their questions through Config Access, and doing what they ask in return.
//
// A user's change takes three steps: SaveOldControlValue (and SaveOldPasswordText for typed text),
// the edit of the working cache, then CallControlCallback with kChange.
#pragma once

#include <string_view>

#include "core/form_database.h"

enum class ENGINE_CALLBACK_ACTION {
  kChange = 1,  // CHANGING and, unless the driver refuses, CHANGED.
  kRetrieve = 2,
  kFormOpen = 3,
  kFormClose = 4,
  kStandardDefaults = 0x1000,
  kManufacturingDefaults = 0x1001,
};

// The entries of the ordered list that is being edited; 0 outside such an edit.
inline size_t OrderedListLength = 0;

// Keeps the cached value of an interactive control for the next callback; null only forgets.
void SaveOldControlValue(const FORM_CONTROL* control);
// Keeps the plain text that was typed, since the cache may hold only its encoded form.
void SaveOldPasswordText(const FORM_CONTROL* control, std::u16string_view text);

// Passes the control's value to its driver and caches what comes back. While the driver decides on
// a change the cache holds the old value, and after a refusal it keeps it.
EFI_STATUS CallControlCallback(const FORM_CONTROL& control, EFI_QUESTION_ID question_id,
                               ENGINE_CALLBACK_ACTION action);
EFI_STATUS CallActionCallback(const FORM_CONTROL& control, EFI_QUESTION_ID question_id);
void CallbackAllInteractive(ENGINE_CALLBACK_ACTION action);

// Sends CHANGED with a 64-bit value, ignoring the driver's answer and its action request.
EFI_STATUS NotifyDriverChanged(EFI_HII_HANDLE handle, EFI_QUESTION_ID question_id, uint64_t value);

// Carries out a driver's request for the page that setup shows.
void DispatchActionRequest(EFI_BROWSER_ACTION_REQUEST request);
