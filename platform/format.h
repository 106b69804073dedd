// Text formatting in the UEFI print syntax, safe for any format: the arguments carry their types,
// and a conversion without a fitting argument prints nothing.
//
//   %d %i %u   decimal               %x %X %p   hexadecimal, lower and upper case
//   %s %a      text of either width  %c         character
//   %g         GUID                  %r         status name
//
// Flags '-' and '0', a width or '*', and a precision that limits a text may stand in between.
// 'l' and 'L' are accepted and mean nothing, since a number is printed at its own size and sign.
#pragma once

#include <array>
#include <concepts>
#include <span>
#include <string>
#include <string_view>

#include "platform/uefi/base.h"

struct FormatArgument {
  enum class Type : uint8_t { kSigned, kUnsigned, kText, kAscii, kGuid };

  template <std::integral T>
  FormatArgument(T value)
      : type(std::is_signed_v<T> ? Type::kSigned : Type::kUnsigned),
        number(static_cast<uint64_t>(value)),
        size(sizeof value) {}
  template <typename T>
  requires std::is_enum_v<T> FormatArgument(T value)
      : FormatArgument(static_cast<std::underlying_type_t<T>>(value)) {}
  FormatArgument(const void* pointer) : FormatArgument(reinterpret_cast<uintptr_t>(pointer)) {}
  FormatArgument(std::u16string_view text)
      : type(Type::kText), data(text.data()), size(text.size()) {}
  FormatArgument(const std::u16string& text) : FormatArgument(std::u16string_view(text)) {}
  FormatArgument(const char16_t* text) : FormatArgument(std::u16string_view(text ? text : u"")) {}
  FormatArgument(std::string_view text)
      : type(Type::kAscii), data(text.data()), size(text.size()) {}
  FormatArgument(const std::string& text) : FormatArgument(std::string_view(text)) {}
  FormatArgument(const char* text) : FormatArgument(std::string_view(text ? text : "")) {}
  FormatArgument(const EFI_GUID& guid) : type(Type::kGuid), data(&guid) {}

  Type type;
  uint64_t number = 0;
  const void* data = nullptr;
  size_t size = 0;  // A number's bytes or a text's characters.
};

using FormatArguments = std::span<const FormatArgument>;

std::u16string VFormat(std::u16string_view format, FormatArguments arguments);
std::string VFormat(std::string_view format, FormatArguments arguments);

template <typename... Arguments>
std::u16string Format(std::u16string_view format, const Arguments&... arguments) {
  return VFormat(format, std::array<FormatArgument, sizeof...(Arguments)>{arguments...});
}

template <typename... Arguments>
std::string Format(std::string_view format, const Arguments&... arguments) {
  return VFormat(format, std::array<FormatArgument, sizeof...(Arguments)>{arguments...});
}

// Into a fixed buffer, cut to fit and terminated. Returns the characters written.
size_t VSPrintN(std::span<char16_t> buffer, std::u16string_view format, FormatArguments arguments);

template <typename... Arguments>
size_t SPrintN(std::span<char16_t> buffer, std::u16string_view format,
               const Arguments&... arguments) {
  return VSPrintN(buffer, format, std::array<FormatArgument, sizeof...(Arguments)>{arguments...});
}
