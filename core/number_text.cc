#include "core/number_text.h"

#include <optional>

#include "platform/format.h"
#include "platform/text.h"

uint64_t ParseNumber(std::u16string_view text, NumberBase base) {
  if (base == NumberBase::kSignedDecimal && text.starts_with(u'-')) {
    return 0 - ParseNumber(text.substr(1), NumberBase::kDecimal);
  }
  const unsigned radix = base == NumberBase::kHexadecimal ? 16 : 10;
  uint64_t number = 0;
  for (const char16_t character : text) {
    const std::optional<uint8_t> digit = HexDigitValue(character);
    if (!digit || *digit >= radix) break;
    number = number * radix + *digit;
  }
  return number;
}

std::u16string FormatTwoDigits(uint32_t number) { return Format(u"%02d", number); }
