#include "core/sign_on.h"

#include "core/display_text.h"
#include "core/hii_strings.h"
#include "core/languages.h"
#include "generated/strings.h"
#include "platform/format.h"

namespace {

// Shown where the platform has no version text. They are printed as hexadecimal digits.
constexpr uint32_t kMajorVersion = 2;
constexpr uint32_t kMinorVersion = 0x17;
constexpr uint32_t kBuildNumber = 0x1246;
constexpr uint32_t kYear = 0x2019;

std::u16string FormatVersionLine(const std::u16string& format) {
  return FormatFirmwareVersion(format).value_or(
      Format(format, kMajorVersion, kMinorVersion, kBuildNumber, kYear));
}

std::u16string FormatSignOnLine(const std::u16string& format) { return Format(format, kYear); }

// A line that has been filled has no fields left, so filling it again changes nothing.
bool FillString(EFI_STRING_ID id, std::string_view language,
                std::u16string (*fill)(const std::u16string& format)) {
  const std::optional<std::u16string> format = FindHiiString(kEnginePackage, id, language);
  if (format) SetStringInLanguage(kEnginePackage, id, language, fill(*format));
  return format.has_value();
}

}  // namespace

void FillSignOnStrings() {
  for (const LANGUAGE_ENTRY& language : Languages) {
    if (!FillString(STR_VERSION_LINE, language.code, FormatVersionLine) ||
        !FillString(STR_SIGN_ON_LINE, language.code, FormatSignOnLine)) {
      return;
    }
  }
}

void UpdateVersionStrings() {
  for (const LANGUAGE_ENTRY& language : Languages) {
    if (!FillString(STR_VERSION_LINE, language.code, FormatVersionLine)) return;
  }
}
