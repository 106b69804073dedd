#include "core/display_text.h"

#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/protocols/platform_info.h"
#include "platform/text.h"

namespace {

// "1287" gives 0x1287, which a hexadecimal conversion prints as the same digits.
uint32_t DigitsAsHex(std::string_view digits) {
  uint32_t value = 0;
  for (const char digit : digits) value = value * 16 + static_cast<uint32_t>(digit - '0');
  return value;
}

}  // namespace

std::optional<std::u16string> FormatFirmwareVersion(const std::u16string& format) {
  const auto* platform = LocateProtocol<PLATFORM_INFO_PROTOCOL>();
  const void* data = nullptr;
  size_t size = 0;
  if (!platform ||
      EFI_ERROR(platform->GetItem(PLATFORM_INFO_PROTOCOL::kFirmwareVersion, &data, &size)) ||
      !data) {
    return std::nullopt;
  }

  constexpr std::string_view kShape = "M.mm.bbbb.yyyy";
  const std::string_view version = AsciiInField({static_cast<const uint8_t*>(data), size});
  if (version.size() < kShape.size()) return std::nullopt;
  const auto field = [&](std::string_view letters) {
    return DigitsAsHex(version.substr(kShape.find(letters), letters.size()));
  };
  return Format(format, field("M"), field("mm"), field("bbbb"), field("yyyy"));
}
