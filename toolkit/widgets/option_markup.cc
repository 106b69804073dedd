/*
 * Reads the markup of option texts by position and cuts the shown text out of them. The texts
 * returned are views into the option, so they are valid just as long as its characters are.
 */
#include "toolkit/widgets/option_markup.h"

#include <algorithm>

#include "platform/text.h"

namespace {

constexpr std::u16string_view kOpening = u"[:";
constexpr size_t kModeAt = 2;
constexpr size_t kLengthAt = 4;
constexpr size_t kLengthDigits = 2;

// Positions count from the opening bracket, so the eight digits at 7 end at 14 and a separator
// stands at 15.
constexpr size_t kTextColorAt = 7;
constexpr size_t kBackgroundColorAt = 16;
constexpr size_t kColorDigits = 8;
constexpr size_t kColoredTextAt = 25;

constexpr size_t kColorLetterAt = 7;
constexpr size_t kClosingAt = 12;
constexpr size_t kLongestStatus = 128;
constexpr gfx::Color kStatusRed = 0xFFFF0037;

// Small letters count as 0, like anything else that is no digit. Drivers' texts rely on it.
uint32_t HexField(std::u16string_view text, size_t start, size_t digits) {
  // "1a" gives 0x10, because the small letter adds a zero digit. start must not lie past the end
  // of text, or substr throws.
  uint32_t value = 0;
  for (const char16_t c : text.substr(start, digits)) {
    value = value << 4 | (c == UpcaseAscii(c) ? HexDigitValue(c).value_or(0) : 0);
  }
  return value;
}

size_t ShownLength(std::u16string_view option) {
  return HexField(option, kLengthAt, kLengthDigits);
}

}  // namespace

std::optional<ColorMarkup> ParseColorMarkup(std::u16string_view option) {
  if (option.size() < kColoredTextAt || !option.starts_with(kOpening) || option[kModeAt] != u'C') {
    return std::nullopt;
  }
  // The length is hexadecimal: "1F" shows up to 31 characters, and fewer if the text ends sooner.
  return ColorMarkup{option.substr(kColoredTextAt, ShownLength(option)),
                     HexField(option, kTextColorAt, kColorDigits),
                     HexField(option, kBackgroundColorAt, kColorDigits)};
}

std::optional<StatusMarkup> ParseStatusMarkup(std::u16string_view option) {
  if (!IsMarkedOptionText(option) || option[kModeAt] == u'N') return std::nullopt;
  // A length field of "FF" asks for 255 characters and is held to 128.
  return StatusMarkup{option.substr(kClosingAt + 1, std::min(ShownLength(option), kLongestStatus)),
                      option[kColorLetterAt] == u'R' ? kStatusRed : gfx::kWhite};
}

bool IsMarkedOptionText(std::u16string_view option) {
  return option.size() > kClosingAt && option.starts_with(kOpening) && option[kClosingAt] == u']';
}

bool HasHiddenMarker(const OPTION_LIST_SOURCE& source) {
  return source.options.size() == 3 && IsMarkedOptionText(source.options.back());
}
