// Special controls and list templates.
//
// A control is special when its condition compares a question of a special variable with a
// constant; the constant is its item index. With kListTemplate for a constant it is a template:
// setup shows one copy of it for each entry of the list that the variable counts.
#pragma once

#include <span>

#include "core/form_database.h"
#include "forms/ifr_readers.h"

struct SPECIAL_CONTROL_RECORD;

inline constexpr uint16_t kNotSpecial = 0xFFFE;
inline constexpr uint16_t kListTemplate = 0xFFFF;

// The comparison that makes a control special.
struct SpecialCondition {
  IfrOpcode comparison;  // EQ_ID_VAL or EQ_ID_VAL_LIST.
  VariableNumber variable = 0;
  const SPECIAL_CONTROL_RECORD* record = nullptr;
  uint16_t value = kNotSpecial;
};
std::optional<SpecialCondition> FindConditionQuestion(const FORM_CONTROL& control);

// The item index, kListTemplate or kNotSpecial.
uint16_t ConditionCompareValue(const FORM_CONTROL& control);
// The variable of the question that the condition compares, or 0.
VariableNumber ConditionVariableIndex(const FORM_CONTROL& control);

// The row of a template for entry `list_index`, with the item index `item`. On the boot, driver and
// legacy orders the row stores into that entry's own position.
FORM_CONTROL CopyListTemplate(const FORM_CONTROL& list_template, uint16_t list_index,
                              uint16_t item);

// These edit one control and leave its copies, and the form package, as they are.
void SetControlPrompt(FORM_CONTROL& control, EFI_STRING_ID prompt_id);
// The options have the type of the control's first one.
void SetControlOptions(FORM_CONTROL& control, std::span<const ControlChoice> options);
