// Numbers as the user types and reads them in entry fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class NumberBase { kDecimal, kHexadecimal, kSignedDecimal };

// Stops at the first character that is no digit. A negative number comes in two's complement.
uint64_t ParseNumber(std::u16string_view text, NumberBase base);
std::u16string FormatTwoDigits(uint32_t number);
