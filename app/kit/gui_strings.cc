#include "app/kit/gui_strings.h"

#include <algorithm>

#include "core/hii_strings.h"
#include "platform/pool.h"

EFI_STATUS SetGuiString(EFI_HII_HANDLE package, EFI_STRING_ID id, std::u16string text) {
  constexpr size_t kMaxLength = 1023;
  text.resize(std::min(text.size(), kMaxLength));

  size_t size = 0;
  EFI_STATUS status = Hii.string->GetLanguages(Hii.string, package, nullptr, &size);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  Buffer list = Buffer::Allocate(size);
  if (!list) return EFI_OUT_OF_RESOURCES;
  char* const languages = reinterpret_cast<char*>(list.data());
  status = Hii.string->GetLanguages(Hii.string, package, languages, &size);

  std::string_view rest = languages;
  while (!EFI_ERROR(status) && !rest.empty()) {
    const std::string language(rest.substr(0, rest.find(';')));
    rest.remove_prefix(std::min(language.size() + 1, rest.size()));
    status =
        Hii.string->SetString(Hii.string, package, id, language.c_str(), text.c_str(), nullptr);
  }
  return status;
}
