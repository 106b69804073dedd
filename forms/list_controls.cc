#include "forms/list_controls.h"

#include "core/form_tables.h"
#include "core/setup_data.h"
#include "forms/lookups.h"

namespace {

// The comparison that a SUPPRESS_IF or GRAY_OUT_IF begins with, after an optional NOT.
IfrOpcode LeadingComparison(IfrOpcode condition) {
  if (!condition.Is(EFI_IFR_SUPPRESS_IF_OP, EFI_IFR_GRAY_OUT_IF_OP)) return {};
  IfrOpcode opcode = condition.Next();
  if (opcode.Is(EFI_IFR_NOT_OP)) opcode = opcode.Next();
  return opcode.Is(EFI_IFR_EQ_ID_VAL_OP, EFI_IFR_EQ_ID_VAL_LIST_OP) ? opcode : IfrOpcode();
}

const FORM_CONTROL* ComparedQuestion(const FORM_CONTROL& control, IfrOpcode comparison) {
  return comparison ? FindQuestion(control.page, comparison.As<EFI_IFR_EQ_ID_VAL>().QuestionId)
                    : nullptr;
}

// Where the comparison has its first constant.
size_t ConstantOffset(IfrOpcode comparison) {
  return comparison.Is(EFI_IFR_EQ_ID_VAL_OP) ? offsetof(EFI_IFR_EQ_ID_VAL, Value)
                                             : sizeof(EFI_IFR_EQ_ID_VAL_LIST);
}

// Gives the control its own copy of the opcodes from its condition to its own opcode. `scope`
// follows them and includes the END. Returns false, changing nothing, when that is not possible.
bool CloneControlOpcodes(FORM_CONTROL& control, ByteSpan scope) {
  if (!control.opcode) return false;
  const uint8_t* start = control.condition ? control.condition.address() : control.opcode.address();
  const ByteSpan head(start, control.opcode.Next().address());

  const Ref<IfrBlock> block = MakeRef<IfrBlock>();
  block->bytes = Buffer::Allocate(head.size() + scope.size());
  if (!block->bytes) return false;
  CopyBytes(block->bytes.bytes(), head);
  CopyBytes(block->bytes.bytes().subspan(head.size()), scope);

  const size_t opcode_offset = control.opcode.address() - start;
  if (!scope.empty())
    block->bytes[opcode_offset + offsetof(EFI_IFR_OP_HEADER, LengthAndScope)] |= EFI_IFR_SCOPE;
  control.opcode = block->OpcodeAt(opcode_offset);
  if (control.condition) control.condition = block->OpcodeAt(0);
  control.block = block;
  return true;
}

bool CloneControlOpcodes(FORM_CONTROL& control) {
  return CloneControlOpcodes(
      control, {control.opcode.Next().address(), control.opcode.NextSibling().address()});
}

// Only for a control that has just been given its own opcodes.
void Patch(FORM_CONTROL& control, IfrOpcode opcode, size_t offset, uint16_t value) {
  if (offset + sizeof value > opcode.length()) return;
  Buffer& bytes = control.block->bytes;
  CopyBytes(bytes.bytes().subspan(opcode.address() - bytes.data() + offset), AsBytes(value));
}

}  // namespace

std::optional<SpecialCondition> FindConditionQuestion(const FORM_CONTROL& control) {
  for (const IfrOpcode scope : control.condition.ScopesAround(control.opcode)) {
    const IfrOpcode comparison = LeadingComparison(scope);
    const FORM_CONTROL* question = ComparedQuestion(control, comparison);
    if (!question || !question->has_storage) continue;
    const SPECIAL_CONTROL_RECORD* record =
        FindSpecialControlRecord(FormVariableTable[question->variable].guid);
    if (!record) continue;
    const uint16_t value = comparison.Number(ConstantOffset(comparison), sizeof value);
    return SpecialCondition{comparison, question->variable, record, value};
  }
  return std::nullopt;
}

uint16_t ConditionCompareValue(const FORM_CONTROL& control) {
  const std::optional<SpecialCondition> special = FindConditionQuestion(control);
  return special ? special->value : kNotSpecial;
}

VariableNumber ConditionVariableIndex(const FORM_CONTROL& control) {
  if (const std::optional<SpecialCondition> special = FindConditionQuestion(control))
    return special->variable;
  const FORM_CONTROL* question = ComparedQuestion(control, LeadingComparison(control.condition));
  return question ? question->variable : 0;
}

FORM_CONTROL CopyListTemplate(const FORM_CONTROL& list_template, uint16_t list_index,
                              uint16_t item) {
  FORM_CONTROL row = list_template;
  row.sub_key = list_index;
  if (!CloneControlOpcodes(row)) return row;
  if (const std::optional<SpecialCondition> special = FindConditionQuestion(row)) {
    Patch(row, special->comparison, ConstantOffset(special->comparison), item);
  }
  return row;
}

void SetControlPrompt(FORM_CONTROL& control, EFI_STRING_ID prompt_id) {
  control.prompt_id = prompt_id;
  if (CloneControlOpcodes(control))
    Patch(control, control.opcode, offsetof(EFI_IFR_STATEMENT, Prompt), prompt_id);
}

void SetControlOptions(FORM_CONTROL& control, std::span<const ControlChoice> options) {
  const OptionType type = IfrOptionType(control.opcode.Find(EFI_IFR_ONE_OF_OPTION_OP));
  const uint8_t length = sizeof(EFI_IFR_ONE_OF_OPTION) + type.width;
  ByteWriter scope;
  for (const ControlChoice& option : options) {
    const uint8_t flags = type.type | (option.is_default ? EFI_IFR_OPTION_DEFAULT : 0);
    scope.Write(EFI_IFR_ONE_OF_OPTION{
        {EFI_IFR_ONE_OF_OPTION_OP, length}, option.text_id, flags, type.type});
    scope.Bytes(AsBytes(option.value).first(type.width));
  }
  scope.Write(EFI_IFR_OP_HEADER{EFI_IFR_END_OP, sizeof(EFI_IFR_OP_HEADER)});
  CloneControlOpcodes(control, scope.bytes());
}
