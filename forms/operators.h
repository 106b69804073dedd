// The operators of IFR expressions that depend on nothing but their operands.
#pragma once

#include <optional>
#include <span>

#include "forms/expression.h"

// The value of a constant opcode.
std::optional<EXPR_VALUE> ConstantOf(IfrOpcode opcode);

struct IfrOperator {
  using Operands = std::span<const EXPR_VALUE>;  // In the order in which they were pushed.

  EFI_IFR_OP code;
  size_t operand_count;
  EFI_STATUS (*apply)(IfrOpcode opcode, Operands operands, EXPR_VALUE& result);
};

// Null when the opcode is no such operator.
const IfrOperator* FindOperator(IfrOpcode opcode);

// Replaces the operands on top of the stack by the result.
EFI_STATUS ApplyOperator(const IfrOperator& op, IfrOpcode opcode, std::vector<EXPR_VALUE>& stack);

// Negative, zero or positive. Nothing when the two cannot be compared.
std::optional<int> CompareExprValues(const EXPR_VALUE& left, const EXPR_VALUE& right);
