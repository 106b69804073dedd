// What the rest of the driver needs to know about a statement's opcodes. The readers of one opcode
// give 0 for an opcode that has no such field, and for no opcode.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/form_database.h"

EFI_STRING_ID IfrHelpStringId(IfrOpcode opcode);    // Of a TEXT, a reset button or a question.
EFI_STRING_ID IfrPromptStringId(IfrOpcode opcode);  // Of a reset button or a question.
EFI_STRING_ID IfrTitleStringId(IfrOpcode opcode);   // Of a FORM_SET, a FORM or a SUBTITLE.
EFI_STRING_ID IfrTextStringId(IfrOpcode opcode);    // The second column of a TEXT.

// The range of a NUMERIC, or the length in characters of a PASSWORD or STRING.
uint64_t IfrLowerBound(IfrOpcode opcode);
uint64_t IfrUpperBound(IfrOpcode opcode);
uint64_t IfrStepSize(IfrOpcode opcode);

EFI_FORM_ID IfrFormId(IfrOpcode form);

// In bytes. An ORDERED_LIST gives 0; see ControlStorageWidth.
size_t IfrStorageWidth(IfrOpcode opcode);
// IfrStorageOffset is the form database's.
// The size of a value of this type, or 0 for a type that has no fixed size.
size_t IfrTypeWidth(uint8_t type);

struct ControlChoice {
  EFI_STRING_ID text_id = 0;
  uint64_t value = 0;
  bool is_default = false;  // Only SetControlOptions looks at this.
};

struct ControlChoices {
  EFI_HII_HANDLE hii_handle = nullptr;  // Of the texts: the engine's own for a check box.
  std::vector<ControlChoice> choices;
};

// "Disabled" and "Enabled" for a check box, else the options that are not suppressed.
ControlChoices CollectControlChoices(const FORM_CONTROL& control);
std::vector<ControlChoice> CollectOneOfOptions(const FORM_CONTROL& control);

struct OptionType {
  EFI_IFR_TYPE type = EFI_IFR_TYPE_NUM_SIZE_8;
  size_t width = 1;
};
OptionType IfrOptionType(IfrOpcode option);
// That of the first option that is not suppressed.
std::optional<OptionType> FirstOptionType(const FORM_CONTROL& control);

// The constant of the first EQ_ID_VAL in the SUPPRESS_IF around the opcode, else kNoSuppressValue.
inline constexpr uint16_t kNoSuppressValue = 0xFFFF;
uint16_t EnclosingSuppressValue(IfrOpcode condition, IfrOpcode opcode);

// An action that fires on the refresh timer rather than by the user's choice.
bool IsTimedAction(const FORM_CONTROL& control);
