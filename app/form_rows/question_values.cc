#include "app/form_rows/question_values.h"

#include <algorithm>

#include "core/hii_strings.h"
#include "core/variables/cache.h"
#include "forms/ifr_readers.h"
#include "forms/list_controls.h"
#include "forms/values.h"

namespace {

BOUND_VALUE_TYPE NumberType(const FORM_CONTROL& control) {
  using enum BOUND_VALUE_TYPE;
  const bool is_signed = GetNumberFormat(control) == NumberFormat::kSigned;
  switch (IfrStorageWidth(control.opcode)) {
    case sizeof(uint8_t):
      return is_signed ? kInt8 : kUint8;
    case sizeof(uint16_t):
      return is_signed ? kInt16 : kUint16;
    case sizeof(uint32_t):
      return is_signed ? kInt32 : kUint32;
    default:
      return is_signed ? kInt64 : kUint64;
  }
}

OPTION_LIST_SOURCE BuildOptionList(const FORM_CONTROL& control) {
  const ControlChoices list = CollectControlChoices(control);
  OPTION_LIST_SOURCE source;
  for (const ControlChoice& choice : list.choices) {
    source.options.push_back(GetHiiString(list.hii_handle, choice.text_id));
  }
  return source;
}

NUMERIC_RANGE_SOURCE BuildRange(const FORM_CONTROL& control) {
  const BOUND_VALUE_TYPE type = NumberType(control);
  return {.minimum = ReadBoundValue(IfrLowerBound(control.opcode), type),
          .maximum = ReadBoundValue(IfrUpperBound(control.opcode), type),
          .step = IfrStepSize(control.opcode),
          .format = GetNumberFormat(control)};
}

uint64_t StandardDefault(const FORM_CONTROL& control) {
  uint64_t value = 0;
  const MutableByteSpan bytes = AsWritableBytes(value);
  GetVariableCacheValue(control.variable, IfrStorageOffset(control),
                        bytes.first(std::min(bytes.size(), IfrStorageWidth(control.opcode))),
                        /*standard_defaults=*/true);
  return value;
}

BoundValue GetOptionIndex(const FORM_CONTROL& control) {
  const std::vector<ControlChoice> choices = CollectOneOfOptions(control);
  if (choices.empty()) return {};
  if (IsDeleteSelector(control)) return BoundValue::Number(0);

  auto choice = std::ranges::find(choices, GetControlNumber(control), &ControlChoice::value);
  if (choice != choices.end()) return BoundValue::Number(choice - choices.begin());
  // Writing to an order would rearrange it.
  if (control.variable == kVarBootOrder || control.variable == kVarDriverOrder) {
    return BoundValue::Number(0);
  }

  if (!control.standard_default.empty()) {
    choice = std::ranges::find(choices, StandardDefault(control), &ControlChoice::value);
  }
  if (choice == choices.end()) {
    choice = std::ranges::min_element(choices, {}, &ControlChoice::value);
  }
  SetControlNumber(control, choice->value);
  return BoundValue::Number(choice - choices.begin());
}

BoundValue GetDateOrTime(const FORM_CONTROL& control) {
  EFI_TIME time = {};
  return EFI_ERROR(GetControlDateTime(control, time)) ? BoundValue() : BoundValue::Time(time);
}

}  // namespace

std::optional<ValueWidget> MapControlToItem(const FORM_CONTROL& control) {
  switch (control.kind) {
    case FORM_CTL_TEXT:
      return ValueWidget{ITEM_KIND::kText, BOUND_VALUE_TYPE::kText};
    case FORM_CTL_DATE:
      return ValueWidget{ITEM_KIND::kDatePicker, BOUND_VALUE_TYPE::kDate};
    case FORM_CTL_TIME:
      return ValueWidget{ITEM_KIND::kTimePicker, BOUND_VALUE_TYPE::kTime};
    case FORM_CTL_ONE_OF:
      return ValueWidget{ITEM_KIND::kComboBox, BOUND_VALUE_TYPE::kOptionIndex};
    case FORM_CTL_CHECKBOX:
    case FORM_CTL_CHECKBOX_GUIDED:
      return ValueWidget{ITEM_KIND::kToggle, BOUND_VALUE_TYPE::kBoolean};
    case FORM_CTL_NUMERIC:
      return ValueWidget{ITEM_KIND::kEditBox, NumberType(control)};
    case FORM_CTL_STRING:
      return ValueWidget{ITEM_KIND::kEditBox, BOUND_VALUE_TYPE::kText};
    default:
      return std::nullopt;
  }
}

VALUE_SOURCE BuildValueSource(const FORM_CONTROL& control) {
  switch (control.kind) {
    case FORM_CTL_ONE_OF:
      return BuildOptionList(control);
    case FORM_CTL_NUMERIC:
      return BuildRange(control);
    case FORM_CTL_PASSWORD:
    case FORM_CTL_STRING:
      return TEXT_LIMITS_SOURCE{IfrLowerBound(control.opcode), IfrUpperBound(control.opcode)};
    default:
      return {};
  }
}

BoundValue GetItemData(const FORM_CONTROL& control) {
  switch (control.kind) {
    case FORM_CTL_TEXT:
      return BoundValue::Text(GetHiiString(control.hii_handle, IfrTextStringId(control.opcode)));
    case FORM_CTL_DATE:
    case FORM_CTL_TIME:
      return GetDateOrTime(control);
    case FORM_CTL_ONE_OF:
      return GetOptionIndex(control);
    case FORM_CTL_CHECKBOX:
    case FORM_CTL_CHECKBOX_GUIDED:
      return BoundValue::Number(GetControlNumber(control));
    case FORM_CTL_NUMERIC:
      return BoundValue::Number(ReadBoundValue(GetControlNumber(control), NumberType(control)));
    case FORM_CTL_STRING:
      return BoundValue::Text(GetControlText(control));
    default:
      return {};
  }
}

NumberFormat GetNumberFormat(const FORM_CONTROL& control) {
  switch (control.opcode.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_DISPLAY) {
    case EFI_IFR_DISPLAY_INT_DEC:
      return NumberFormat::kSigned;
    case EFI_IFR_DISPLAY_UINT_HEX:
      return NumberFormat::kHexadecimal;
    default:
      return NumberFormat::kUnsigned;
  }
}

bool IsCheckBox(const FORM_CONTROL& control) {
  return control.kind == FORM_CTL_CHECKBOX || control.kind == FORM_CTL_CHECKBOX_GUIDED;
}

bool IsDateOrTime(const FORM_CONTROL& control) {
  return control.kind == FORM_CTL_DATE || control.kind == FORM_CTL_TIME;
}

bool IsOrdinaryValue(const FORM_CONTROL& control) {
  const bool has_value = control.kind == FORM_CTL_ONE_OF || control.kind == FORM_CTL_NUMERIC ||
                         control.kind == FORM_CTL_STRING || IsCheckBox(control);
  return has_value && ConditionCompareValue(control) == kNotSpecial;
}

bool IsDeleteSelector(const FORM_CONTROL& control) {
  return control.variable == kVarDeleteBootOption || control.variable == kVarDeleteDriverOption;
}
