#include "forms/ifr_readers.h"

#include "core/hii_strings.h"
#include "forms/conditions.h"
#include "forms/values.h"
#include "generated/strings.h"

namespace {

// The constant that a board compares with to make an action fire on the timer.
constexpr uint16_t kTimedActionMark = 11;

enum NumericLimit { kMinimum, kMaximum, kStep };

size_t NumericWidth(IfrOpcode opcode) {
  return size_t{1} << (opcode.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_NUMERIC_SIZE);
}

uint64_t ReadNumericLimit(IfrOpcode numeric, NumericLimit limit) {
  const size_t width = NumericWidth(numeric);
  return numeric.Number(sizeof(EFI_IFR_NUMERIC) + limit * width, width);
}

std::vector<IfrOpcode> VisibleOptions(const FORM_CONTROL& control) {
  std::vector<IfrOpcode> options;
  for (const IfrOpcode child : control.opcode.Children()) {
    if (child.Is(EFI_IFR_ONE_OF_OPTION_OP)) options.push_back(child);
    for (const IfrOpcode nested : child.Scope()) {
      if (nested.Is(EFI_IFR_ONE_OF_OPTION_OP) &&
          EvaluateDetachedCondition(control, child, nested) != COND_SUPPRESSED) {
        options.push_back(nested);
      }
    }
  }
  return options;
}

}  // namespace

EFI_STRING_ID IfrHelpStringId(IfrOpcode opcode) {
  const bool has_help = opcode.IsQuestion() || opcode.Is(EFI_IFR_RESET_BUTTON_OP, EFI_IFR_TEXT_OP);
  return has_help ? opcode.As<EFI_IFR_STATEMENT>().Help : 0;
}

EFI_STRING_ID IfrPromptStringId(IfrOpcode opcode) {
  const bool has_prompt = opcode.IsQuestion() || opcode.Is(EFI_IFR_RESET_BUTTON_OP);
  return has_prompt ? opcode.As<EFI_IFR_STATEMENT>().Prompt : 0;
}

EFI_STRING_ID IfrTitleStringId(IfrOpcode opcode) {
  switch (opcode.code()) {
    case EFI_IFR_FORM_OP:
      return opcode.As<EFI_IFR_FORM>().FormTitle;
    case EFI_IFR_SUBTITLE_OP:
      return opcode.As<EFI_IFR_STATEMENT>().Prompt;
    case EFI_IFR_FORM_SET_OP:
      return opcode.As<EFI_IFR_FORM_SET>().FormSetTitle;
    default:
      return 0;
  }
}

EFI_STRING_ID IfrTextStringId(IfrOpcode opcode) {
  return opcode.Is(EFI_IFR_TEXT_OP) ? opcode.As<EFI_IFR_TEXT>().TextTwo : 0;
}

uint64_t IfrLowerBound(IfrOpcode opcode) {
  switch (opcode.code()) {
    case EFI_IFR_NUMERIC_OP:
      return ReadNumericLimit(opcode, kMinimum);
    case EFI_IFR_PASSWORD_OP:
      return opcode.As<EFI_IFR_PASSWORD>().MinSize;
    case EFI_IFR_STRING_OP:
      return opcode.As<EFI_IFR_STRING>().MinSize;
    default:
      return 0;
  }
}

uint64_t IfrUpperBound(IfrOpcode opcode) {
  switch (opcode.code()) {
    case EFI_IFR_NUMERIC_OP:
      return ReadNumericLimit(opcode, kMaximum);
    case EFI_IFR_PASSWORD_OP:
      return opcode.As<EFI_IFR_PASSWORD>().MaxSize;
    case EFI_IFR_STRING_OP:
      return opcode.As<EFI_IFR_STRING>().MaxSize;
    default:
      return 0;
  }
}

uint64_t IfrStepSize(IfrOpcode opcode) {
  return opcode.Is(EFI_IFR_NUMERIC_OP) ? ReadNumericLimit(opcode, kStep) : 0;
}

EFI_FORM_ID IfrFormId(IfrOpcode form) { return form.IsForm() ? form.As<EFI_IFR_FORM>().FormId : 0; }

size_t IfrStorageWidth(IfrOpcode opcode) {
  switch (opcode.code()) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP:
      return NumericWidth(opcode);
    case EFI_IFR_CHECKBOX_OP:
      return sizeof(uint8_t);
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_STRING_OP:
      return IfrUpperBound(opcode) * sizeof(char16_t);
    case EFI_IFR_DATE_OP:
      return sizeof(EFI_HII_DATE);
    case EFI_IFR_TIME_OP:
      return sizeof(EFI_HII_TIME);
    default:
      return 0;
  }
}

size_t IfrTypeWidth(uint8_t type) {
  switch (type) {
    case EFI_IFR_TYPE_NUM_SIZE_8:
    case EFI_IFR_TYPE_BOOLEAN:
      return sizeof(uint8_t);
    case EFI_IFR_TYPE_NUM_SIZE_16:
      return sizeof(uint16_t);
    case EFI_IFR_TYPE_NUM_SIZE_32:
      return sizeof(uint32_t);
    case EFI_IFR_TYPE_NUM_SIZE_64:
      return sizeof(uint64_t);
    case EFI_IFR_TYPE_TIME:
      return sizeof(EFI_HII_TIME);
    case EFI_IFR_TYPE_DATE:
      return sizeof(EFI_HII_DATE);
    case EFI_IFR_TYPE_STRING:
      return sizeof(EFI_STRING_ID);
    case EFI_IFR_TYPE_REF:
      return sizeof(EFI_HII_REF);
    default:
      return 0;
  }
}

ControlChoices CollectControlChoices(const FORM_CONTROL& control) {
  if (control.opcode.Is(EFI_IFR_CHECKBOX_OP)) {
    return {EngineHiiHandle, {{STR_DISABLED, 0}, {STR_ENABLED, 1}}};
  }
  return {control.hii_handle, CollectOneOfOptions(control)};
}

std::vector<ControlChoice> CollectOneOfOptions(const FORM_CONTROL& control) {
  std::vector<ControlChoice> choices;
  for (const IfrOpcode option : VisibleOptions(control)) {
    choices.push_back({option.As<EFI_IFR_ONE_OF_OPTION>().Option,
                       option.Number(sizeof(EFI_IFR_ONE_OF_OPTION), IfrOptionType(option).width)});
  }
  return choices;
}

OptionType IfrOptionType(IfrOpcode option) {
  const uint8_t type = option.As<EFI_IFR_ONE_OF_OPTION>().Type;
  if (type > EFI_IFR_TYPE_NUM_SIZE_64) return {};
  return {static_cast<EFI_IFR_TYPE>(type), IfrTypeWidth(type)};
}

std::optional<OptionType> FirstOptionType(const FORM_CONTROL& control) {
  const std::vector<IfrOpcode> options = VisibleOptions(control);
  if (options.empty()) return std::nullopt;
  return IfrOptionType(options.front());
}

uint16_t EnclosingSuppressValue(IfrOpcode condition, IfrOpcode opcode) {
  if (!condition.Is(EFI_IFR_SUPPRESS_IF_OP)) return kNoSuppressValue;
  IfrOpcode innermost;
  for (const IfrOpcode scope : condition.ScopesAround(opcode)) {
    if (scope.Is(EFI_IFR_SUPPRESS_IF_OP)) innermost = scope;
  }
  const IfrOpcode comparison = innermost.Find(EFI_IFR_EQ_ID_VAL_OP);
  return comparison ? comparison.As<EFI_IFR_EQ_ID_VAL>().Value : kNoSuppressValue;
}

bool IsTimedAction(const FORM_CONTROL& control) {
  return control.opcode.Is(EFI_IFR_ACTION_OP) &&
         EnclosingSuppressValue(control.condition, control.opcode) == kTimedActionMark;
}
