#include "core/screen/console_strings.h"

#include <algorithm>

#include "core/hii_strings.h"
#include "core/screen/text_layout.h"

std::optional<std::u16string> FindConsoleString(EFI_HII_HANDLE package, EFI_STRING_ID id) {
  std::optional<std::u16string> text = FindHiiString(package, id);
  if (!text || std::ranges::all_of(*text, HasConsoleGlyph)) return text;
  return FindHiiString(package, id, kEnglish);
}

std::u16string GetConsoleString(EFI_HII_HANDLE package, EFI_STRING_ID id) {
  return FindConsoleString(package, id).value_or(u"");
}

std::u16string GetConsoleString(EFI_STRING_ID id) { return GetConsoleString(kEnginePackage, id); }
