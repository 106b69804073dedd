// The texts of the board's forms that describe the running machine.
#include "board/services/forms/forms.h"
#include "generated/board_forms.h"
#include "generated/settings.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/hardware.h"
#include "platform/text.h"

namespace board {
namespace {

void SetText(EFI_HII_HANDLE package, EFI_STRING_ID id, const std::u16string& text) {
  const auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  char languages[128] = {};
  size_t size = sizeof languages;
  if (!strings || EFI_ERROR(strings->GetLanguages(strings, package, languages, &size))) return;
  for (std::string_view rest = languages; !rest.empty();) {
    const std::string language(rest.substr(0, rest.find(';')));
    strings->SetString(strings, package, id, language.c_str(), text.c_str(), nullptr);
    rest.remove_prefix(std::min(rest.size(), language.size() + 1));
  }
}

}  // namespace

void DescribePlatform(EFI_HII_HANDLE package) {
  constexpr uint32_t kCpuidSignature = 1;
  const uint32_t revision = gST->Hdr.Revision;
  SetText(package, forms::STR_BOARD_MODEL_VALUE, settings::kBoardName);
  SetText(package, forms::STR_FIRMWARE_VERSION_VALUE, Format(u"%04d", settings::kFirmwareVersion));
  SetText(package, forms::STR_BUILD_DATE_VALUE, settings::kFirmwareDate);
  SetText(package, forms::STR_UEFI_REVISION_VALUE,
          Format(u"%d.%d", revision >> 16, (revision & 0xFFFF) / 10));
  SetText(package, forms::STR_PROCESSOR_SIGNATURE_VALUE,
          Format(u"%08X", hw::Cpuid(kCpuidSignature).eax));
}

void RefreshSensorText(EFI_HII_HANDLE, EFI_QUESTION_ID) {}

}  // namespace board
