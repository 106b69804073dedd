// Run-time values in strings that screens show by their id. A screen that only needs the text on
// the display gives its item a text callback instead, which is much cheaper.
#pragma once

#include "platform/format.h"
#include "platform/uefi/hii.h"

// Sets the string in every language of its package, and stops at the first that fails.
EFI_STATUS SetGuiString(EFI_HII_HANDLE package, EFI_STRING_ID id, std::u16string text);

template <typename... Arguments>
EFI_STATUS SetGuiStringFormatted(EFI_HII_HANDLE package, EFI_STRING_ID id,
                                 std::u16string_view format, const Arguments&... arguments) {
  return SetGuiString(package, id, Format(format, arguments...));
}
