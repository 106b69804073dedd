#include "core/hii_strings.h"

#include <algorithm>
#include <vector>

#include "graphics/bitmap.h"
#include "platform/firmware.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "platform/variable.h"

namespace {

constexpr size_t kMaxLanguageCodeLength = 39;
// Most strings and language lists fit, which saves the call that asks for the size.
constexpr size_t kUsualLength = 96;

// Empty when the variable is absent or holds no usable code.
std::string ReadPlatformLanguage() {
  const Buffer variable = ReadVariableToBuffer(u"PlatformLang", kGlobalVariableGuid);
  const std::string_view code = AsciiInField(variable.bytes());
  return std::string(code.size() <= kMaxLanguageCodeLength ? code : "");
}

bool HasHiiProtocols() { return Hii.routing != nullptr || !EFI_ERROR(LocateHiiProtocols()); }

EFI_HII_HANDLE Resolve(EFI_HII_HANDLE package) {
  return package == kEnginePackage ? EngineHiiHandle : package;
}

std::vector<std::string_view> SplitLanguages(std::string_view list) {
  std::vector<std::string_view> codes;
  while (!list.empty()) {
    const std::string_view code = list.substr(0, list.find(';'));
    list.remove_prefix(std::min(code.size() + 1, list.size()));
    // A private "x-" language holds keywords for tools, not texts for people.
    if (!code.empty() && !code.starts_with("x-")) codes.push_back(code);
  }
  return codes;
}

// Drops subtags from the end of `wanted` until a code equals it or is a variant of it.
std::string_view LookUpLanguage(const std::vector<std::string_view>& codes,
                                std::string_view wanted) {
  while (!wanted.empty()) {
    for (const std::string_view code : codes) {
      if (EqualsIgnoringCase(code, wanted)) return code;
    }
    for (const std::string_view code : codes) {
      if (EqualsIgnoringCase(code.substr(0, code.rfind('-')), wanted)) return code;
    }
    const size_t dash = wanted.rfind('-');
    wanted = wanted.substr(0, dash == std::string_view::npos ? 0 : dash);
  }
  return {};
}

// Calls a service that fills a buffer with a terminated text or reports the size that it needs.
template <typename Char>
std::optional<std::basic_string<Char>> FetchText(auto service) {
  std::basic_string<Char> text(kUsualLength, 0);
  size_t size = text.size() * sizeof(Char);
  EFI_STATUS status = service(text.data(), &size);
  if (status == EFI_BUFFER_TOO_SMALL) {
    text.resize(size / sizeof(Char) + 1);
    status = service(text.data(), &size);
  }
  if (EFI_ERROR(status)) return std::nullopt;
  text.resize(std::char_traits<Char>::length(text.c_str()));
  return text;
}

std::string PackageLanguages(EFI_HII_HANDLE package) {
  const auto service = [&](char* list, size_t* size) {
    return Hii.string->GetLanguages(Hii.string, package, list, size);
  };
  return FetchText<char>(service).value_or("");
}

std::optional<std::u16string> HiiReadStringInLanguage(EFI_HII_HANDLE package, EFI_STRING_ID id,
                                                      std::string_view language) {
  const std::string code(language);
  return FetchText<char16_t>([&](char16_t* text, size_t* size) {
    return Hii.string->GetString(Hii.string, code.c_str(), package, id, text, size, nullptr);
  });
}

// `language` is one of the package's own.
EFI_STRING_ID WriteString(EFI_HII_HANDLE package, EFI_STRING_ID id, std::string_view language,
                          const Secret& text) {
  const std::string code(language);
  const EFI_STATUS status =
      id == kNewString
          ? Hii.string->NewString(Hii.string, package, &id, code.c_str(), nullptr, text.c_str(),
                                  nullptr)
          : Hii.string->SetString(Hii.string, package, id, code.c_str(), text.c_str(), nullptr);
  return EFI_ERROR(status) ? kInvalidString : id;
}

// Goes on after a failure, so that a blanked secret is gone wherever that is possible.
bool WriteEverywhere(EFI_HII_HANDLE package, EFI_STRING_ID id, std::string_view languages,
                     const Secret& text) {
  bool all_written = true;
  for (const std::string_view language : SplitLanguages(languages)) {
    all_written &= WriteString(package, id, language, text) != kInvalidString;
  }
  return all_written;
}

}  // namespace

std::string_view CurrentLanguage() {
  if (CachedLanguageCode.empty()) CachedLanguageCode = ReadPlatformLanguage();
  return CachedLanguageCode.empty() ? kEnglish : CachedLanguageCode;
}

EFI_STATUS LocateHiiProtocols() {
  Hii.font = LocateProtocol<EFI_HII_FONT_PROTOCOL>();
  Hii.database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  Hii.string = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  if (!Hii.font || !Hii.database || !Hii.string) return EFI_NOT_FOUND;
  if (!Hii.routing) Hii.routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  return Hii.routing ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_UNICODE_COLLATION_PROTOCOL* LocateUnicodeCollation() {
  using Collation = EFI_UNICODE_COLLATION_PROTOCOL;
  if (Collation* collation = LocateProtocol<Collation>()) return collation;
  return static_cast<Collation*>(LocateProtocol(Collation::kFirstEditionGuid));
}

std::string_view PickBestLanguage(std::string_view supported, std::string_view wanted) {
  static const std::string platform_language = ReadPlatformLanguage();
  const std::vector<std::string_view> codes = SplitLanguages(supported);
  for (const std::string_view choice : {wanted, std::string_view(platform_language), kEnglish}) {
    if (const std::string_view code = LookUpLanguage(codes, choice); !code.empty()) return code;
  }
  return codes.empty() ? std::string_view() : codes.front();
}

std::optional<std::u16string> FindHiiString(EFI_HII_HANDLE package, EFI_STRING_ID id,
                                            std::string_view language) {
  if (!HasHiiProtocols()) return std::nullopt;
  if (id == 0) return std::u16string();
  package = Resolve(package);
  if (language.empty()) language = CurrentLanguage();
  if (auto text = HiiReadStringInLanguage(package, id, language)) return text;

  const std::string supported = PackageLanguages(package);
  std::vector<std::string_view> fallbacks = SplitLanguages(supported);
  fallbacks.insert(fallbacks.begin(), {PickBestLanguage(supported, language), kEnglish});
  for (const std::string_view fallback : fallbacks) {
    if (auto text = HiiReadStringInLanguage(package, id, fallback)) return text;
  }
  return std::nullopt;
}

std::u16string GetHiiString(EFI_HII_HANDLE package, EFI_STRING_ID id, std::string_view language) {
  return FindHiiString(package, id, language).value_or(u"");
}

std::u16string GetHiiString(EFI_STRING_ID id) { return GetHiiString(kEnginePackage, id); }

EFI_STATUS GetHiiStringBuffer(EFI_HII_HANDLE package, EFI_STRING_ID id, std::u16string& buffer) {
  std::optional<std::u16string> text = FindHiiString(package, id);
  if (!text) return EFI_NOT_FOUND;
  buffer = std::move(*text);
  return EFI_SUCCESS;
}

// The text may be a password on its way to a driver, so its terminated copy is a Secret.
EFI_STRING_ID SetStringInLanguage(EFI_HII_HANDLE package, EFI_STRING_ID id,
                                  std::string_view language, std::u16string_view text) {
  if (!HasHiiProtocols()) return kInvalidString;
  package = Resolve(package);
  const std::string supported = PackageLanguages(package);
  const std::string_view best = PickBestLanguage(supported, language);
  return best.empty() ? kInvalidString : WriteString(package, id, best, Secret(text));
}

EFI_STRING_ID SetStringAllLanguages(EFI_HII_HANDLE package, EFI_STRING_ID id,
                                    std::u16string_view text) {
  if (!HasHiiProtocols()) return kInvalidString;
  package = Resolve(package);
  const std::string languages = PackageLanguages(package);
  if (languages.empty()) return kInvalidString;

  const Secret copy(text);
  if (id != kNewString && WriteEverywhere(package, id, languages, copy)) return id;
  // The languages may hold different numbers of strings: one of them gives an id that all accept.
  for (const std::string_view language : SplitLanguages(languages)) {
    id = WriteString(package, kNewString, language, copy);
    if (id == kInvalidString || WriteEverywhere(package, id, languages, copy)) return id;
  }
  return kInvalidString;
}

EFI_STRING_ID AddStringAllLanguages(EFI_HII_HANDLE package, std::u16string_view text) {
  return SetStringAllLanguages(package, kNewString, text);
}

void ResetStringAllLanguages(EFI_HII_HANDLE package, EFI_STRING_ID id) {
  if (id == kNewString || !HasHiiProtocols()) return;
  package = Resolve(package);
  WriteEverywhere(package, id, PackageLanguages(package), Secret());
}

EFI_STATUS RenderStringImage(const char16_t* text, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                             EFI_GRAPHICS_OUTPUT_BLT_PIXEL background, gfx::Bitmap& image) {
  if (!HasHiiProtocols()) return EFI_NOT_FOUND;
  const EFI_FONT_DISPLAY_INFO style{foreground, background, 0, {}};

  // The font tells the size of a text only by drawing it, into an image of its own.
  EFI_IMAGE_OUTPUT* trial = nullptr;
  EFI_HII_ROW_INFO* rows = nullptr;
  size_t row_count = 0;
  EFI_STATUS status = Hii.font->StringToImage(Hii.font, EFI_HII_OUT_FLAG_WRAP, text, &style, &trial,
                                              0, 0, &rows, &row_count, nullptr);
  if (EFI_ERROR(status)) return status;
  const PoolPtr<EFI_HII_ROW_INFO> owned_rows(rows);
  const PoolPtr<EFI_IMAGE_OUTPUT> owned_trial(trial);
  if (trial != nullptr) FreePool(trial->Image.Bitmap);
  if (rows == nullptr || row_count == 0 || rows->LineWidth == 0) return EFI_INVALID_PARAMETER;

  EFI_IMAGE_OUTPUT target{
      static_cast<uint16_t>(rows->LineWidth), static_cast<uint16_t>(rows->LineHeight), {}};
  gfx::Bitmap line = gfx::Bitmap::Create(target.Width, target.Height);
  if (!line) return EFI_OUT_OF_RESOURCES;
  target.Image.Bitmap = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(line.row(0));
  EFI_IMAGE_OUTPUT* output = &target;
  status = Hii.font->StringToImage(Hii.font, EFI_HII_OUT_FLAG_WRAP, text, &style, &output, 0, 0,
                                   nullptr, nullptr, nullptr);
  if (EFI_ERROR(status)) return status;
  image = std::move(line);
  return EFI_SUCCESS;
}
