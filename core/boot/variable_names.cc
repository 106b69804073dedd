#include "core/boot/variable_names.h"

#include "platform/format.h"
#include "platform/text.h"
#include "platform/variable.h"

namespace {

constexpr size_t kFirstNameBufferSize = 80;
constexpr size_t kNumberDigits = 4;

// Replaces the name and the vendor by those of the next variable.
EFI_STATUS NextVariable(Buffer& name, EFI_GUID& vendor) {
  size_t size = name.size();
  const auto ask = [&] {
    return gRT->GetNextVariableName(&size, reinterpret_cast<char16_t*>(name.data()), &vendor);
  };
  const EFI_STATUS status = ask();
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  return ResizePoolBuffer(name, size) ? ask() : EFI_OUT_OF_RESOURCES;
}

}  // namespace

VariableNames ListGlobalVariables() {
  VariableNames result;
  Buffer name = Buffer::Allocate(kFirstNameBufferSize);
  if (!name) return result;

  EFI_GUID vendor = {};
  EFI_STATUS status = NextVariable(name, vendor);
  for (; !EFI_ERROR(status); status = NextVariable(name, vendor)) {
    if (vendor == kGlobalVariableGuid) result.names.push_back(TextInField(name.bytes()));
  }
  result.complete = status == EFI_NOT_FOUND;
  return result;
}

std::optional<uint16_t> NumberInVariableName(EFI_UNICODE_COLLATION_PROTOCOL& collation,
                                             const std::u16string& name,
                                             std::u16string_view prefix) {
  if (name.size() != prefix.size() + kNumberDigits) return std::nullopt;
  const std::u16string pattern = Format(u"%s[0-9a-f][0-9a-f][0-9a-f][0-9a-f]", prefix);
  if (!collation.MetaiMatch(&collation, name.c_str(), pattern.c_str())) return std::nullopt;
  return ParseUnsigned(std::u16string_view(name).substr(prefix.size()), 16);
}

std::u16string BootOptionVariableName(uint16_t number) { return Format(u"Boot%04X", number); }

std::vector<uint16_t> ParseOptionNumbers(std::span<const uint8_t> value) {
  std::vector<uint16_t> numbers(value.size() / sizeof(uint16_t));
  CopyBytes(WritableBytesOf(numbers), value);
  return numbers;
}
