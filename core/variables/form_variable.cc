/*
 * Sorts variables by number and flag: the cache asks here whether to reach a variable directly or
 * through its driver's configuration access.
 */
#include "core/variables/form_variable.h"

#include <algorithm>

namespace {

struct NumberRange {
  VariableNumber first;
  VariableNumber last;
};
// Both ends belong to their range, so a number inserted between them becomes direct as well.
constexpr NumberRange kDirectNumbers[] = {{kVarLanguage, kVarLegacyDeviceCount},
                                          {kVarDriverOptionCount, kVarDeleteDriverOption},
                                          {kFirstBoardDirectVariable, kReservedVariableCount - 1}};

}  // namespace

bool IsDirectNvramVariable(VariableNumber number, const FORM_VARIABLE& variable) {
  return (variable.flags & VAR_EFI) ||
         std::ranges::any_of(kDirectNumbers, [number](NumberRange range) {
           return range.first <= number && number <= range.last;
         });
}

bool IsOrderVariable(VariableNumber number) {
  return number == kVarBootOrder || number == kVarLegacyDevOrder || number == kVarDriverOrder;
}
