// The text-mode password box, shared by the setup passwords and the drive passwords. Every piece
// gives way to a POST UI override.
#pragma once

#include <cstddef>
#include <span>

#include "core/passwords.h"
#include "core/screen/text_screen.h"
#include "platform/uefi/hii.h"

// Asks for a setup password until one is right or the attempts are used up (kNone).
ACCESS_LEVEL PromptPassword(size_t attempts);

// Draws the box and returns where its field is.
TextPoint DrawPasswordBox(EFI_STRING_ID title, size_t field_width);

// Reads up to buffer.size() - 1 characters into the zero-filled buffer, showing stars. Success on
// Enter, EFI_ABORTED on Escape; an override may also give EFI_TIMEOUT.
EFI_STATUS ReadPasswordLine(std::span<char16_t> buffer, TextPoint field);

// Shows a message in the field; with `wait`, until Enter is pressed.
void ShowPasswordMessage(size_t width, EFI_STRING_ID text, TextPoint field, bool wait);
