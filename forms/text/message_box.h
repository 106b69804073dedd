// The text-mode message box.
#pragma once

#include <cstdint>

#include "platform/protocols/post_services.h"

struct CONFIRM_PRESET;

// The index of the chosen button (0 is "Ok" or "Yes"), or 0xFF when the box cannot be shown.
uint8_t ShowConfirmBox(const CONFIRM_PRESET& message, ButtonLayout layout);
