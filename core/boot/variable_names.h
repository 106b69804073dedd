// Finding the numbered variables, such as Boot#### and Key####, among all the firmware has.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/hii.h"

struct VariableNames {
  std::vector<std::u16string> names;  // Of the variables with the global vendor GUID.
  bool complete = false;              // False when the firmware broke off the walk.
};
VariableNames ListGlobalVariables();

// The number in a name made of the prefix and four hexadecimal digits, in any letter case.
std::optional<uint16_t> NumberInVariableName(EFI_UNICODE_COLLATION_PROTOCOL& collation,
                                             const std::u16string& name,
                                             std::u16string_view prefix);

std::u16string BootOptionVariableName(uint16_t number);

// A list of option numbers, as the order variables hold it.
std::vector<uint16_t> ParseOptionNumbers(std::span<const uint8_t> value);
