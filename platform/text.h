// Small helpers for ASCII and UCS-2 text. Searching, comparing and copying are std::string_view's.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/bytes.h"

constexpr bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

template <typename Char>
constexpr Char UpcaseAscii(Char c) {
  return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c;
}

constexpr std::optional<uint8_t> HexDigitValue(char32_t c) {
  if (IsDigit(c)) return static_cast<uint8_t>(c - '0');
  c = UpcaseAscii(c);
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
  return std::nullopt;
}

// Changes a-z in place and nothing else.
void UpcaseAsciiLetters(std::span<char16_t> text);

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Each byte becomes one character.
std::u16string Widen(std::string_view ascii);
// A character above 0xFF becomes '?'.
std::string Narrow(std::u16string_view text);

// The text of a fixed field: up to its terminator, or all of it when it has none.
std::u16string TextInField(ByteSpan field);
std::string_view AsciiInField(ByteSpan field);

// Without the blanks at both ends.
std::u16string_view Trim(std::u16string_view text);
std::string_view Trim(std::string_view text);

// Digits of the base and nothing else; no value for an empty text or one that overflows.
std::optional<uint64_t> ParseUnsigned(std::u16string_view digits, unsigned base = 10);
std::optional<uint64_t> ParseUnsigned(std::string_view digits, unsigned base = 10);

// The text without its colour sequences (ESC [ ... m), real or spelled out as "\x1b[".
std::u16string StripColorEscapes(std::u16string_view text);
