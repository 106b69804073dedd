#include "core/languages.h"

#include <algorithm>

#include "core/hii_strings.h"
#include "core/variables/cache.h"
#include "platform/text.h"
#include "platform/variable.h"

std::vector<LANGUAGE_ENTRY> Languages;
Buffer SetupEntryLanguage;

namespace {

// Every string package begins with the name of its own language.
constexpr EFI_STRING_ID kLanguageNameString = 1;

std::string ReadLanguageCodes() {
  for (const char16_t* name : {u"PlatformLangCodes", u"PlatformLang"}) {
    const Buffer value = ReadVariableToBuffer(name, kGlobalVariableGuid);
    if (!value.empty()) return std::string(AsciiInField(value.bytes()));
  }
  return std::string(kEnglish);
}

LANGUAGE_ENTRY MakeEntry(std::string_view code) {
  // Strings cannot be removed from a package, so a language keeps the one it was given before.
  const auto known = std::ranges::find(Languages, code, &LANGUAGE_ENTRY::code);
  if (known != Languages.end()) return *known;

  std::u16string name = GetHiiString(kEnginePackage, kLanguageNameString, code);
  const EFI_STRING_ID name_id = AddStringAllLanguages(kEnginePackage, name);
  return {std::string(code), Widen(code), std::move(name), name_id};
}

}  // namespace

void InitLanguageList() {
  const std::string codes = ReadLanguageCodes();
  std::vector<LANGUAGE_ENTRY> languages;
  for (size_t start = 0; start <= codes.size();) {
    const size_t end = std::min(codes.find(';', start), codes.size());
    const bool between_separators = end == start && end < codes.size();
    if (!between_separators)
      languages.push_back(MakeEntry(std::string_view(codes).substr(start, end - start)));
    start = end + 1;
  }
  Languages = std::move(languages);
}

void FollowCachedLanguage() {
  const Buffer code = GetVariableCacheBuffer(kVarLanguage);
  if (!code.empty()) CachedLanguageCode = AsciiInField(code.bytes());
}
