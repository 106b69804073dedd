// Strings for the text console. It draws with the firmware's font, which seldom has more than the
// Latin letters, so a translation that it cannot show gives way to the English text.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/hii.h"

// Nothing when the package lacks the string.
std::optional<std::u16string> FindConsoleString(EFI_HII_HANDLE package, EFI_STRING_ID id);
// The same, with an empty text for a missing string.
std::u16string GetConsoleString(EFI_HII_HANDLE package, EFI_STRING_ID id);
// One of the driver's own strings.
std::u16string GetConsoleString(EFI_STRING_ID id);
