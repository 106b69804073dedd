// Texts from HII string packages, in the current language with a fallback, and their measurement
// and rendering with the firmware's font. Language codes are of the form "en-US".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/uefi/hii.h"

namespace gfx {
class Bitmap;
}

// The package list that holds the driver's own strings.
inline EFI_HII_HANDLE EngineHiiHandle = nullptr;
// Stands for EngineHiiHandle in every function here, and in records made before it is known.
inline const auto kEnginePackage = reinterpret_cast<EFI_HII_HANDLE>(~uintptr_t{0});

inline constexpr EFI_STRING_ID kNewString = 0;
inline constexpr EFI_STRING_ID kInvalidString = 0xFFFF;

inline constexpr std::string_view kEnglish = "en-US";

// The language of every string fetched without one. While empty, it is filled from PlatformLang.
inline std::string CachedLanguageCode;
// CachedLanguageCode, filled when necessary.
std::string_view CurrentLanguage();

// Valid after LocateHiiProtocols has succeeded, which the driver's entry requires.
struct HiiProtocols {
  EFI_HII_FONT_PROTOCOL* font = nullptr;
  EFI_HII_DATABASE_PROTOCOL* database = nullptr;
  EFI_HII_STRING_PROTOCOL* string = nullptr;
  EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = nullptr;
};
inline HiiProtocols Hii;
EFI_STATUS LocateHiiProtocols();

// The string, or nothing when no language of the package has it. String 0 is the empty text.
std::optional<std::u16string> FindHiiString(EFI_HII_HANDLE package, EFI_STRING_ID id,
                                            std::string_view language = {});
// The same, with an empty text for a missing string.
std::u16string GetHiiString(EFI_HII_HANDLE package, EFI_STRING_ID id,
                            std::string_view language = {});
// One of the driver's own strings.
std::u16string GetHiiString(EFI_STRING_ID id);
// Reads into a buffer that the caller keeps, which is left alone on failure.
EFI_STATUS GetHiiStringBuffer(EFI_HII_HANDLE package, EFI_STRING_ID id, std::u16string& buffer);

// These return the string's id, a new one for kNewString, or kInvalidString on failure.
EFI_STRING_ID SetStringInLanguage(EFI_HII_HANDLE package, EFI_STRING_ID id,
                                  std::string_view language, std::u16string_view text);
EFI_STRING_ID SetStringAllLanguages(EFI_HII_HANDLE package, EFI_STRING_ID id,
                                    std::u16string_view text);
EFI_STRING_ID AddStringAllLanguages(EFI_HII_HANDLE package, std::u16string_view text);

// Blanks a string, so that a typed secret does not stay in the package.
void ResetStringAllLanguages(EFI_HII_HANDLE package, EFI_STRING_ID id);

// The member of a ';'-separated list that suits `wanted`, else the platform language, else
// English, else the first. Empty for an empty list.
std::string_view PickBestLanguage(std::string_view supported, std::string_view wanted);

// One line of text in the firmware's font. An empty text is an error.
EFI_STATUS RenderStringImage(const char16_t* text, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                             EFI_GRAPHICS_OUTPUT_BLT_PIXEL background, gfx::Bitmap& image);

// The second edition of the protocol, else the first; null when the firmware has neither.
EFI_UNICODE_COLLATION_PROTOCOL* LocateUnicodeCollation();
