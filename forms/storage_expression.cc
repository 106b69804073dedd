// The evaluator for the expressions that stand between a question of a standard-map form and its
// storage.
#include <algorithm>

#include "core/form_tables.h"
#include "core/variables/cache.h"
#include "forms/expression.h"
#include "forms/ifr_readers.h"
#include "forms/lookups.h"
#include "forms/operators.h"
#include "forms/values.h"

namespace {

using Stack = std::vector<EXPR_VALUE>;

// The bytes that a GET or a SET names.
struct StoragePlace {
  VariableNumber variable;
  size_t offset;
  size_t width;
};

std::optional<StoragePlace> FindPlace(IfrOpcode opcode, const FORM_CONTROL& control) {
  const auto access = opcode.As<EFI_IFR_GET>();
  const std::optional<VariableNumber> variable =
      FindVariableByVarstoreId(access.VarStoreId, control.hii_handle);
  const size_t width = std::min(IfrTypeWidth(access.VarStoreType), sizeof(uint64_t));
  if (!variable || width == 0 || (FormVariableTable[*variable].flags & VAR_NAME_VALUE))
    return std::nullopt;
  return StoragePlace{*variable, access.VarStoreInfo, width};
}

bool Get(IfrOpcode opcode, const FORM_CONTROL& control, Stack& stack) {
  const std::optional<StoragePlace> place = FindPlace(opcode, control);
  if (!place) return false;
  stack.push_back(
      EXPR_VALUE::Number(GetVariableCacheNumber(place->variable, place->offset, place->width)));
  return true;
}

bool Set(IfrOpcode opcode, const FORM_CONTROL& control, const Stack& stack) {
  const std::optional<StoragePlace> place = FindPlace(opcode, control);
  if (!place || stack.empty() || !stack.back().IsNumeric()) return false;
  const ByteSpan value = AsBytes(stack.back().number).first(place->width);
  return !EFI_ERROR(UpdateVariableCacheValue(place->variable, place->offset, value));
}

// The scope holds pairs of constants: a value to match, and what it maps to.
bool Map(IfrOpcode opcode, Stack& stack) {
  if (stack.empty()) return false;
  bool is_result = false;
  bool matched = false;
  for (const IfrOpcode child : opcode.Children()) {
    const EXPR_VALUE constant = ConstantOf(child).value_or(EXPR_VALUE());
    if (matched) {
      stack.back() = constant;
      return true;
    }
    matched = !is_result && CompareExprValues(constant, stack.back()) == 0;
    is_result = !is_result;
  }
  return false;
}

// False when the whole expression is undefined.
bool Step(IfrOpcode opcode, const FORM_CONTROL& control, Stack& stack) {
  switch (opcode.code()) {
    case EFI_IFR_GET_OP:
      return Get(opcode, control, stack);
    case EFI_IFR_SET_OP:
      return Set(opcode, control, stack);
    case EFI_IFR_MAP_OP:
      return Map(opcode, stack);
    case EFI_IFR_UNDEFINED_OP:
      return false;
    case EFI_IFR_THIS_OP:
      stack.push_back(EXPR_VALUE::Number(GetControlNumber(control)));
      return true;
    case EFI_IFR_CONDITIONAL_OP:
      // Any number serves as the condition here.
      if (stack.size() >= 3) stack.end()[-3].type = EFI_IFR_TYPE_BOOLEAN;
      break;
    default:
      break;
  }
  if (std::optional<EXPR_VALUE> constant = ConstantOf(opcode))
    stack.push_back(std::move(*constant));
  const IfrOperator* op = FindOperator(opcode);
  return !op || !EFI_ERROR(ApplyOperator(*op, opcode, stack));
}

}  // namespace

EXPR_VALUE EvaluateStorageExpression(IfrOpcode first, const FORM_CONTROL& control) {
  Stack stack;
  const IfrOpcode end = first.NextSibling();
  for (IfrOpcode opcode = first; opcode && opcode != end;) {
    if (!Step(opcode, control, stack)) return {};
    opcode = opcode.Is(EFI_IFR_MAP_OP) ? opcode.NextSibling() : opcode.Next();
  }
  return stack.empty() ? EXPR_VALUE() : std::move(stack.back());
}
