/*
 * Holds the one value that a control shows and converts it to and from text. Numbers travel as
 * 64-bit patterns: ReadBoundValue cuts them to the type's width and sign, IntegerToText writes
 * them in the chosen format, and GetBoundValueText joins both with the texts, flags and times.
 * ParseBoundValueText goes the other way but knows only the format, so 300 parses even where the
 * type is a byte.
 */
#include "toolkit/control/bound_value.h"

#include <algorithm>

#include "platform/bytes.h"
#include "platform/format.h"
#include "platform/secret.h"
#include "platform/text.h"

namespace {

using enum BOUND_VALUE_TYPE;

std::optional<uint64_t> ParseDecimal(std::u16string_view text, bool is_signed) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
  const bool negative = text.starts_with(u'-');
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);
  const std::u16string_view digits = text.substr(0, text.find_first_not_of(u"0123456789"));
  // No digits at all count as 0, so an empty text, a lone sign and a word all parse as 0. Only a
  // number that is too large fails.
  const std::optional<uint64_t> magnitude = digits.empty() ? 0 : ParseUnsigned(digits);

  constexpr uint64_t kSignedMax = INT64_MAX;
  // A negative signed number may reach 2^63, one more than a positive one. Unsigned, a minus sign
  // is accepted only before zero.
  const uint64_t limit =
      is_signed ? (negative ? kSignedMax + 1 : kSignedMax) : (negative ? 0 : UINT64_MAX);
  if (!magnitude || *magnitude > limit) return std::nullopt;
  // Unsigned subtraction wraps to the two's complement pattern: "-5" gives 0xFFFFFFFFFFFFFFFB, the
  // sign-extended form that BoundValue holds.
  return negative ? 0 - *magnitude : *magnitude;
}

std::u16string TimeToText(const EFI_TIME& time, BOUND_VALUE_TYPE type) {
  switch (type) {
    case kDate:
      return Format(u"%02d/%02d/%04d", time.Month, time.Day, time.Year);
    case kTime:
      return Format(u"%02d:%02d:%02d", time.Hour, time.Minute, time.Second);
    case kHourMinute:
      return Format(u"%02d:%02d", time.Hour, time.Minute);
    default:
      return {};
  }
}

}  // namespace

uint64_t BoundValue::number() const {
  const auto* number = std::get_if<uint64_t>(&value_);
  return number != nullptr ? *number : 0;
}

std::u16string_view BoundValue::text() const {
  const auto* text = std::get_if<std::u16string>(&value_);
  return text != nullptr ? *text : std::u16string_view();
}

std::span<const uint16_t> BoundValue::ids() const {
  const auto* ids = std::get_if<std::vector<uint16_t>>(&value_);
  return ids != nullptr ? *ids : std::span<const uint16_t>();
}

void BoundValue::WipeText() {
  // Does nothing for other kinds of value. A wiped text is still a text, so has_value() remains
  // true.
  if (auto* text = std::get_if<std::u16string>(&value_)) WipeAndFreeString(*text);
}

bool BoundValue::operator==(const BoundValue& other) const {
  // The accessors answer zero or empty for a kind not held, so without this check no value at all
  // would equal the number 0.
  if (value_.index() != other.value_.index()) return false;
  // All bytes count, including fields that the texts leave out, so two times that read alike can
  // still differ.
  if (time() != nullptr) return std::ranges::equal(AsBytes(*time()), AsBytes(*other.time()));
  return number() == other.number() && text() == other.text() &&
         std::ranges::equal(ids(), other.ids());
}

// Relies on the signed types being numbered in one unbroken run; the unsigned test below does the
// same.
bool IsSignedType(BOUND_VALUE_TYPE type) { return type >= kInt8 && type <= kInt64; }

bool IsIntegerType(BOUND_VALUE_TYPE type) {
  return IsSignedType(type) || (type >= kUint8 && type <= kUint64);
}

uint64_t ReadBoundValue(uint64_t number, BOUND_VALUE_TYPE type) {
  switch (type) {
    case kUint8:
      return static_cast<uint8_t>(number);
    case kUint16:
      return static_cast<uint16_t>(number);
    case kUint32:
      return static_cast<uint32_t>(number);
    case kInt8:
      // Sign extension happens in the widening cast: 0xFF becomes 64 set bits, which print as -1,
      // while kUint8 keeps it at 255.
      return static_cast<uint64_t>(static_cast<int8_t>(number));
    case kInt16:
      return static_cast<uint64_t>(static_cast<int16_t>(number));
    case kInt32:
      return static_cast<uint64_t>(static_cast<int32_t>(number));
    default:
      return number;
  }
}

std::u16string IntegerToText(uint64_t number, NumberFormat format) {
  switch (format) {
    case NumberFormat::kSigned:
      return Format(u"%d", static_cast<int64_t>(number));
    case NumberFormat::kUnsigned:
      return Format(u"%u", number);
    case NumberFormat::kHexadecimal:
      return Format(u"%X", number);
  }
  return {};
}

std::u16string GetBoundValueText(const BoundValue& value, BOUND_VALUE_TYPE type,
                                 NumberFormat format) {
  if (!value.has_value()) return {};
  if (IsIntegerType(type)) return IntegerToText(ReadBoundValue(value.number(), type), format);
  switch (type) {
    case kText:
    case kOptionIndex:
    case kPassword:
    case kDisplayText:
      return std::u16string(value.text());
    case kBoolean:
      return value.number() != 0 ? u"1" : u"0";
    default:
      // A date or time type without a time inside gives an empty text, as does a time held under a
      // type that TimeToText does not know.
      return value.time() != nullptr ? TimeToText(*value.time(), type) : u"";
  }
}

std::optional<uint64_t> ParseBoundValueText(std::u16string_view text, NumberFormat format) {
  constexpr unsigned kHexadecimalBase = 16;
  if (format == NumberFormat::kHexadecimal) {
    return text.empty() ? 0 : ParseUnsigned(text, kHexadecimalBase);
  }
  return ParseDecimal(text, format == NumberFormat::kSigned);
}

size_t CountBoundValueDigits(uint64_t number, NumberFormat format) {
  // A minus sign counts too: -12 in the signed format gives 3.
  return number == 0 ? 0 : IntegerToText(number, format).size();
}
