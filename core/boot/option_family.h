// Boot options and driver options are ordered, saved and deleted alike. These two records say
// where each family keeps its things.
#pragma once

#include <algorithm>
#include <vector>

#include "core/boot/options.h"
#include "core/variables/numbers.h"

struct OptionFamily {
  BOOT_OPTION* Find(uint16_t number) const {
    const auto found = std::ranges::find(options, number, &BOOT_OPTION::number);
    return found == options.end() ? nullptr : &*found;
  }

  std::vector<BOOT_OPTION>& options;
  std::vector<BOOT_OPTION>& deleted;  // Their variables go with the next save.
  uint16_t& disabled_marker;
  const char16_t* order_name;
  VariableNumber order_variable;
  // The number of options, from which the forms size their lists.
  const char16_t* count_name;
  EFI_GUID count_guid;
  VariableNumber count_variable;
};

extern const OptionFamily kBootFamily;
extern const OptionFamily kDriverFamily;
