// The question before an action of the setup. Unlike a message box it does not wait: the main loop
// runs on, and the action follows when the user agrees.
#pragma once

#include "platform/uefi/hii.h"
#include "toolkit/callback.h"

// Either answer first returns to the current page, or to the modal popup under the box, and may
// then show something else.
void AskToConfirm(EFI_STRING_ID title, EFI_STRING_ID body, Callback<void()> confirmed,
                  Callback<void()> cancelled = {});
// The same box with nothing to decide.
void ShowNotice(EFI_STRING_ID title, EFI_STRING_ID body);
