// Asks for one line of text and waits for it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/uefi/hii.h"

// Nothing when the user cancels.
std::optional<std::u16string> AskForText(std::u16string_view label, std::u16string_view prompt,
                                         std::u16string_view initial_text, size_t max_length);

// What SETUP_DATA_ACCESS_PROTOCOL passes on for board drivers. Edits `text` in place; its last
// element is for the terminator. A null package gives the dialog's own label and prompt.
void ShowEditBoxDialog(EFI_HII_HANDLE package, EFI_STRING_ID label, EFI_STRING_ID prompt,
                       std::span<char16_t> text);
