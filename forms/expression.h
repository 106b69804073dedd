// IFR expressions: postfix opcode sequences over the values in the working cache.
#pragma once

#include <cstdint>
#include <string>

#include "core/form_database.h"

// A string is carried as its text, so evaluating never adds strings to a driver's package.
struct EXPR_VALUE {
  static EXPR_VALUE Number(uint64_t number, EFI_IFR_TYPE type = EFI_IFR_TYPE_NUM_SIZE_64) {
    return {type, number, {}};
  }
  static EXPR_VALUE Boolean(bool value) { return {EFI_IFR_TYPE_BOOLEAN, value, {}}; }
  static EXPR_VALUE Text(std::u16string text) { return {EFI_IFR_TYPE_STRING, 0, std::move(text)}; }

  bool IsUndefined() const { return type == EFI_IFR_TYPE_UNDEFINED; }
  bool IsInteger() const { return type <= EFI_IFR_TYPE_NUM_SIZE_64; }
  bool IsBoolean() const { return type == EFI_IFR_TYPE_BOOLEAN; }
  bool IsNumeric() const { return IsInteger() || IsBoolean(); }
  bool IsText() const { return type == EFI_IFR_TYPE_STRING; }

  bool operator==(const EXPR_VALUE&) const = default;

  EFI_IFR_TYPE type = EFI_IFR_TYPE_UNDEFINED;
  uint64_t number = 0;
  std::u16string text;
};

// Evaluates the expression that opens the scope of a condition, a VALUE or a RULE. Questions are
// looked up from the page of `control`, and THIS is that control or the question that owns it.
EFI_STATUS EvaluateIfrExpression(const FORM_CONTROL& control, IfrOpcode opener, EXPR_VALUE& result);

// The smaller language of READ and WRITE, which has GET, SET and MAP. Any fault gives undefined.
EXPR_VALUE EvaluateStorageExpression(IfrOpcode first, const FORM_CONTROL& control);

// The default of a CTL_EXPR_DEFAULT control, at its storage width; empty when there is none.
std::vector<uint8_t> EvaluateDefaultExpression(const FORM_CONTROL& control);
