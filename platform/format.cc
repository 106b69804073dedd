#include "platform/format.h"

#include <algorithm>

#include "platform/text.h"
#include "platform/uefi/network.h"

namespace {

using Type = FormatArgument::Type;

// A format may be another driver's string, so its widths are not believed either.
constexpr size_t kMaxFieldWidth = 1024;

constexpr const char* kErrorNames[] = {
    "Success",          "Load Error",           "Invalid Parameter",
    "Unsupported",      "Bad Buffer Size",      "Buffer Too Small",
    "Not Ready",        "Device Error",         "Write Protected",
    "Out of Resources", "Volume Corrupt",       "Volume Full",
    "No Media",         "Media Changed",        "Not Found",
    "Access Denied",    "No Response",          "No Mapping",
    "Time Out",         "Not Started",          "Already Started",
    "Aborted",          "ICMP Error",           "TFTP Error",
    "Protocol Error",   "Incompatible Version", "Security Violation",
    "CRC Error"};

struct Conversion {
  bool left_aligned = false;
  bool zero_padded = false;
  size_t width = 0;
  size_t precision = SIZE_MAX;
  char16_t letter = 0;
};

bool IsNumber(const FormatArgument& argument) {
  return argument.type == Type::kSigned || argument.type == Type::kUnsigned;
}

std::u16string Digits(uint64_t number, unsigned base) {
  std::u16string digits;
  do {
    digits.insert(0, 1, u"0123456789abcdef"[number % base]);
    number /= base;
  } while (number != 0);
  return digits;
}

// The number's bits without the sign extension.
uint64_t OwnBits(const FormatArgument& argument) {
  return argument.number & (UINT64_MAX >> (64 - 8 * argument.size));
}

std::u16string StatusName(EFI_STATUS status) {
  if (status == EFI_CONNECTION_FIN) return u"Connection Closed";
  if (status == EFI_CONNECTION_RESET) return u"Connection Reset";
  const uint64_t code = status & ~kErrorBit;
  const bool named =
      status == EFI_SUCCESS || (EFI_ERROR(status) && code != 0 && code < std::size(kErrorNames));
  return named ? Widen(kErrorNames[code]) : Format(u"Status %X", status);
}

std::u16string ConvertNumber(char16_t letter, const FormatArgument& argument) {
  switch (letter) {
    case 'd':
    case 'i':
      if (argument.type == Type::kSigned && static_cast<int64_t>(argument.number) < 0) {
        return u"-" + Digits(0 - argument.number, 10);
      }
      return Digits(argument.number, 10);
    case 'u':
      return Digits(OwnBits(argument), 10);
    case 'x':
      return Digits(OwnBits(argument), 16);
    case 'X':
    case 'p': {
      std::u16string digits = Digits(OwnBits(argument), 16);
      UpcaseAsciiLetters(digits);
      return digits;
    }
    case 'c':
      return std::u16string(1, static_cast<char16_t>(OwnBits(argument)));
    case 'r':
      return StatusName(argument.number);
    default:
      return {};
  }
}

std::u16string GuidText(const EFI_GUID& guid) {
  ByteReader tail(guid.Data4);
  const uint16_t clock = tail.BigU16();
  const uint16_t node_high = tail.BigU16();
  return Format(u"%08X-%04X-%04X-%04X-%04X%08X", guid.Data1, guid.Data2, guid.Data3, clock,
                node_high, tail.BigU32());
}

std::u16string Convert(const Conversion& conversion, const FormatArgument& argument) {
  if (IsNumber(argument)) return ConvertNumber(conversion.letter, argument);
  if (argument.type == Type::kGuid) {
    return conversion.letter == 'g' ? GuidText(*static_cast<const EFI_GUID*>(argument.data)) : u"";
  }
  if (conversion.letter != 's' && conversion.letter != 'a') return {};
  const size_t length = std::min(argument.size, conversion.precision);
  if (argument.type == Type::kAscii)
    return Widen({static_cast<const char*>(argument.data), length});
  return std::u16string(std::u16string_view(static_cast<const char16_t*>(argument.data), length));
}

std::u16string Pad(std::u16string field, const Conversion& conversion) {
  const size_t missing = conversion.width - std::min(conversion.width, field.size());
  if (conversion.left_aligned) return field.append(missing, ' ');
  if (conversion.zero_padded) return field.insert(field.starts_with('-') ? 1 : 0, missing, '0');
  return field.insert(0, missing, ' ');
}

class Formatter {
 public:
  Formatter(std::u16string_view format, FormatArguments arguments)
      : format_(format), arguments_(arguments) {}

  std::u16string Run() {
    std::u16string text;
    while (!format_.empty()) {
      if (!Accept('%')) {
        text += Take();
      } else if (const Conversion conversion = ReadConversion();
                 IsConversionLetter(conversion.letter)) {
        if (const FormatArgument* argument = NextArgument())
          text += Pad(Convert(conversion, *argument), conversion);
      } else {
        text += conversion.letter ? conversion.letter : u'%';
      }
    }
    return text;
  }

 private:
  static bool IsConversionLetter(char16_t letter) {
    return std::u16string_view(u"diuxXpsacgr").find(letter) != std::u16string_view::npos;
  }

  char16_t Take() {
    if (format_.empty()) return 0;
    const char16_t character = format_.front();
    format_.remove_prefix(1);
    return character;
  }

  bool Accept(char16_t character) { return format_.starts_with(character) && Take(); }

  const FormatArgument* NextArgument() {
    return used_ < arguments_.size() ? &arguments_[used_++] : nullptr;
  }

  size_t ReadCount() {
    if (Accept('*')) {
      const FormatArgument* argument = NextArgument();
      return argument ? std::min<uint64_t>(argument->number, kMaxFieldWidth) : 0;
    }
    size_t count = 0;
    while (!format_.empty() && IsDigit(format_.front()))
      count = std::min(count * 10 + (Take() - '0'), kMaxFieldWidth);
    return count;
  }

  Conversion ReadConversion() {
    Conversion conversion;
    conversion.left_aligned = Accept('-');
    conversion.zero_padded = Accept('0');
    conversion.width = ReadCount();
    if (Accept('.')) conversion.precision = ReadCount();
    do {
      conversion.letter = Take();
    } while (conversion.letter == 'l' || conversion.letter == 'L');
    return conversion;
  }

  std::u16string_view format_;
  FormatArguments arguments_;
  size_t used_ = 0;
};

}  // namespace

std::u16string VFormat(std::u16string_view format, FormatArguments arguments) {
  return Formatter(format, arguments).Run();
}

std::string VFormat(std::string_view format, FormatArguments arguments) {
  return Narrow(VFormat(Widen(format), arguments));
}

size_t VSPrintN(std::span<char16_t> buffer, std::u16string_view format, FormatArguments arguments) {
  if (buffer.empty()) return 0;
  const size_t length = VFormat(format, arguments).copy(buffer.data(), buffer.size() - 1);
  buffer[length] = 0;
  return length;
}
