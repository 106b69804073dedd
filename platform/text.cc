#include "platform/text.h"

#include <algorithm>

namespace {

// The length of the colour sequence that the text begins with; 0 for none, or one without an end.
size_t ColorEscapeLength(std::u16string_view text) {
  if (!text.starts_with(u"\x1b[") && !text.starts_with(u"\\x1b[")) return 0;
  const size_t end = text.find(u'm');
  return end == std::u16string_view::npos ? 0 : end + 1;
}

template <typename Char>
bool SameLetters(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](Char x, Char y) { return UpcaseAscii(x) == UpcaseAscii(y); });
}

template <typename Char>
std::basic_string_view<Char> WithoutBlanks(std::basic_string_view<Char> text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  return text;
}

template <typename Char>
std::optional<uint64_t> ValueOfDigits(std::basic_string_view<Char> digits, unsigned base) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const Char character : digits) {
    const std::optional<uint8_t> digit = HexDigitValue(character);
    if (!digit || *digit >= base || value > (UINT64_MAX - *digit) / base) return std::nullopt;
    value = value * base + *digit;
  }
  return value;
}

}  // namespace

void UpcaseAsciiLetters(std::span<char16_t> text) {
  for (char16_t& character : text) character = UpcaseAscii(character);
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) { return SameLetters(a, b); }
bool EqualsIgnoringCase(std::string_view a, std::string_view b) { return SameLetters(a, b); }

std::u16string Widen(std::string_view ascii) {
  const ByteSpan bytes = BytesOf(ascii);
  return {bytes.begin(), bytes.end()};
}

std::string Narrow(std::u16string_view text) {
  std::string ascii;
  for (const char16_t character : text)
    ascii += character > 0xFF ? '?' : static_cast<char>(character);
  return ascii;
}

std::u16string TextInField(ByteSpan field) {
  ByteReader in(field);
  std::u16string text;
  while (const char16_t character = in.U16()) text += character;
  return text;
}

std::string_view AsciiInField(ByteSpan field) {
  const std::string_view all(reinterpret_cast<const char*>(field.data()), field.size());
  return all.substr(0, all.find('\0'));
}

std::u16string_view Trim(std::u16string_view text) { return WithoutBlanks(text); }
std::string_view Trim(std::string_view text) { return WithoutBlanks(text); }

std::optional<uint64_t> ParseUnsigned(std::u16string_view digits, unsigned base) {
  return ValueOfDigits(digits, base);
}
std::optional<uint64_t> ParseUnsigned(std::string_view digits, unsigned base) {
  return ValueOfDigits(digits, base);
}

std::u16string StripColorEscapes(std::u16string_view text) {
  std::u16string plain;
  while (!text.empty()) {
    const size_t escape = ColorEscapeLength(text);
    if (escape == 0) plain += text.front();
    text.remove_prefix(escape == 0 ? 1 : escape);
  }
  return plain;
}
