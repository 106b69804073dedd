// The text-mode popups behind the POST services, used when no POST UI override takes the call.
// Each puts the screen back when it closes.
#pragma once

#include <cstdint>

#include "core/upcalls.h"
#include "platform/protocols/post_services.h"

// The popups that serve POST_SERVICES_PROTOCOL are declared among the upward calls.

// A box without buttons or title that stays on the screen. With a timeout it closes itself.
void ShowBootFlowMessage(EFI_STRING_ID text, uint16_t timeout_seconds);

// Closes an information box that waits for its timer. It could not do so under another popup.
void CloseTimedInfoBox();
