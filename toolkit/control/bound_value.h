// The value that a control shows, the choices or limits that go with it, and its text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/uefi/base.h"

enum class BOUND_VALUE_TYPE : uint32_t {
  kNone = 0,
  kUint8 = 101,
  kUint16 = 102,
  kUint32 = 103,
  kUint64 = 104,
  kText = 105,
  kOptionIndex = 106,
  kBoolean = 107,
  kDate = 108,
  kTime = 109,
  kInt8 = 110,
  kInt16 = 111,
  kInt32 = 112,
  kInt64 = 113,
  kPassword = 114,
  kDisplayText = 115,
  kHourMinute = 116,
  kOptionOrder = 202,  // The ids of a drag list.
};

enum class NumberFormat : uint8_t { kSigned = 0, kUnsigned = 0x10, kHexadecimal = 0x20 };

// Nothing, a number (also a flag or an option index), a text, a date and time, or a list of ids.
// Asked for what it does not hold, it answers zero or empty.
class BoundValue {
 public:
  BoundValue() = default;
  // A signed number is held sign-extended.
  static BoundValue Number(uint64_t number) { return BoundValue(number); }
  static BoundValue Text(std::u16string_view text) { return BoundValue(std::u16string(text)); }
  static BoundValue Time(const EFI_TIME& time) { return BoundValue(time); }
  static BoundValue Ids(std::vector<uint16_t> ids) { return BoundValue(std::move(ids)); }

  bool has_value() const { return !std::holds_alternative<std::monostate>(value_); }
  uint64_t number() const;
  std::u16string_view text() const;
  const EFI_TIME* time() const { return std::get_if<EFI_TIME>(&value_); }
  std::span<const uint16_t> ids() const;

  // For a text that may be a password.
  void WipeText();

  bool operator==(const BoundValue& other) const;

 private:
  using Value =
      std::variant<std::monostate, uint64_t, std::u16string, EFI_TIME, std::vector<uint16_t>>;

  explicit BoundValue(Value value) : value_(std::move(value)) {}

  Value value_;
};

struct TEXT_LIMITS_SOURCE {
  size_t min_length = 0;
  size_t max_length = 0;

  bool operator==(const TEXT_LIMITS_SOURCE&) const = default;
};

struct OPTION_LIST_SOURCE {
  std::vector<std::u16string> options = {};
  // What a combo box shows in place of the chosen option.
  std::optional<std::u16string> display_text = std::nullopt;

  bool operator==(const OPTION_LIST_SOURCE&) const = default;
};

// For a signed value type the limits are sign-extended.
struct NUMERIC_RANGE_SOURCE {
  uint64_t minimum = 0;
  uint64_t maximum = 0;
  uint64_t step = 0;
  NumberFormat format = NumberFormat::kSigned;

  bool operator==(const NUMERIC_RANGE_SOURCE&) const = default;
};

using VALUE_SOURCE =
    std::variant<std::monostate, TEXT_LIMITS_SOURCE, OPTION_LIST_SOURCE, NUMERIC_RANGE_SOURCE>;

bool IsIntegerType(BOUND_VALUE_TYPE type);
bool IsSignedType(BOUND_VALUE_TYPE type);

// The number cut to the type's width, then widened by the type's signedness.
uint64_t ReadBoundValue(uint64_t number, BOUND_VALUE_TYPE type);
// Hexadecimal is in capitals, without prefix or leading zeros.
std::u16string IntegerToText(uint64_t number, NumberFormat format);
// Empty for no value and for a type that has no text.
std::u16string GetBoundValueText(const BoundValue& value, BOUND_VALUE_TYPE type,
                                 NumberFormat format = NumberFormat::kSigned);
// A typed number over the full 64 bits; nothing when it does not fit. A decimal number may follow
// white space and a sign, and ends at the first character that is no digit; a hexadecimal one must
// be all digits. An empty text is 0.
std::optional<uint64_t> ParseBoundValueText(std::u16string_view text, NumberFormat format);
// The length of the number's text, except that 0 has no digits.
size_t CountBoundValueDigits(uint64_t number, NumberFormat format);
