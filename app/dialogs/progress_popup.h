// Shows how far a long operation has come. Each call paints once and returns to the caller's work.
#pragma once

#include "platform/protocols/post_services.h"

// The CallbackPopup member of the POST services. Opening sets *popup, and updating needs it.
EFI_STATUS ProgressService(PopupOperation operation, const char16_t* title, const char16_t* text,
                           const char16_t* status_text, uint64_t percent, void** popup,
                           POPUP_KEY* pressed_key);
