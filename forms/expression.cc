#include "forms/expression.h"

#include <algorithm>

#include "core/form_tables.h"
#include "core/hii_strings.h"
#include "forms/lookups.h"
#include "forms/operators.h"
#include "forms/values.h"

namespace {

// Rules may refer to each other. The first bounds the stack and the second the time.
constexpr int kMaxRuleDepth = 16;
constexpr int kMaxRuleReferences = 1024;

EXPR_VALUE ValueOf(const FORM_CONTROL* question) {
  // A question that does not exist reads as 0.
  if (!question) return EXPR_VALUE::Number(0);
  if (question->opcode.Is(EFI_IFR_STRING_OP)) return EXPR_VALUE::Text(GetControlText(*question));
  const uint64_t number = GetControlNumber(*question);
  return question->opcode.Is(EFI_IFR_CHECKBOX_OP) ? EXPR_VALUE::Boolean(number != 0)
                                                  : EXPR_VALUE::Number(number);
}

// A check has a record of its own, which follows that of its question.
const FORM_CONTROL* OwningQuestion(const FORM_CONTROL& control) {
  if (control.opcode) return control.opcode.IsQuestion() ? &control : nullptr;
  for (size_t index = control.ordinal; index-- > 0;) {
    const FORM_CONTROL* earlier = GetPageControl(control.page, index);
    if (earlier && earlier->opcode) return earlier;
  }
  return nullptr;
}

class Evaluator {
 public:
  explicit Evaluator(const FORM_CONTROL& control) : control_(control) {}

  EFI_STATUS Evaluate(IfrOpcode opener, EXPR_VALUE& result) {
    Stack stack;
    for (const IfrOpcode opcode : opener.Scope()) {
      if (opcode.Is(EFI_IFR_END_OP)) continue;  // Of a subexpression that has a scope.
      const std::optional<EFI_STATUS> status = Step(opcode, stack);
      if (!status) break;
      if (EFI_ERROR(*status)) return *status;
    }
    if (stack.size() != 1) return EFI_INVALID_PARAMETER;
    result = std::move(stack.back());
    return EFI_SUCCESS;
  }

 private:
  using Stack = std::vector<EXPR_VALUE>;

  // Nothing when the opcode is no part of an expression, and so ends it.
  std::optional<EFI_STATUS> Step(IfrOpcode opcode, Stack& stack) {
    if (std::optional<EXPR_VALUE> constant = ConstantOf(opcode))
      return Push(stack, std::move(*constant));
    switch (opcode.code()) {
      case EFI_IFR_EQ_ID_VAL_OP:
        return Push(stack, EqualsValue(opcode));
      case EFI_IFR_EQ_ID_VAL_LIST_OP:
        return Push(stack, IsInList(opcode));
      case EFI_IFR_EQ_ID_ID_OP:
        return CompareQuestions(opcode, stack);
      case EFI_IFR_QUESTION_REF1_OP:
        return Push(stack, GetQuestionValue(opcode.As<EFI_IFR_QUESTION_REF1>().QuestionId));
      case EFI_IFR_QUESTION_REF2_OP:
        return ReplaceQuestionId(control_.page, stack);
      case EFI_IFR_QUESTION_REF3_OP:
        return ReplaceQuestionId(PageNamedBy(opcode), stack);
      case EFI_IFR_THIS_OP:
        return Push(stack, ValueOf(OwningQuestion(control_)));
      case EFI_IFR_STRING_REF1_OP:
        return PushString(opcode.As<EFI_IFR_STRING_REF1>().StringId, stack);
      case EFI_IFR_STRING_REF2_OP:
        return ReplaceStringId(stack);
      case EFI_IFR_RULE_REF_OP:
        return PushRule(opcode.As<EFI_IFR_RULE_REF>().RuleId, stack);
      case EFI_IFR_DUP_OP:
        return stack.empty() ? EFI_ACCESS_DENIED : Push(stack, stack.back());
      case EFI_IFR_GET_OP:
      case EFI_IFR_SET_OP:
      case EFI_IFR_MAP_OP:
      case EFI_IFR_SECURITY_OP:
      case EFI_IFR_MATCH2_OP:
        return EFI_UNSUPPORTED;
      default:  // An operator, or no part of an expression.
        break;
    }
    const IfrOperator* op = FindOperator(opcode);
    if (!op) return std::nullopt;
    return ApplyOperator(*op, opcode, stack);
  }

  static EFI_STATUS Push(Stack& stack, EXPR_VALUE value) {
    stack.push_back(std::move(value));
    return EFI_SUCCESS;
  }

  static bool HasIdOnTop(const Stack& stack) {
    return !stack.empty() && stack.back().IsInteger() && stack.back().number <= UINT16_MAX;
  }

  EXPR_VALUE GetQuestionValue(EFI_QUESTION_ID id) const {
    return ValueOf(FindQuestion(control_.page, id));
  }

  uint64_t QuestionNumber(EFI_QUESTION_ID id) const {
    const FORM_CONTROL* question = FindQuestion(control_.page, id);
    return question ? GetControlNumber(*question) : 0;
  }

  EXPR_VALUE EqualsValue(IfrOpcode opcode) const {
    const auto comparison = opcode.As<EFI_IFR_EQ_ID_VAL>();
    return EXPR_VALUE::Boolean(QuestionNumber(comparison.QuestionId) == comparison.Value);
  }

  EXPR_VALUE IsInList(IfrOpcode opcode) const {
    const auto list = opcode.As<EFI_IFR_EQ_ID_VAL_LIST>();
    const auto value = static_cast<uint16_t>(QuestionNumber(list.QuestionId));
    ByteReader values(opcode.Bytes(sizeof list));
    for (size_t i = 0; i < list.ListLength && values.remaining() >= sizeof value; ++i) {
      if (values.U16() == value) return EXPR_VALUE::Boolean(true);
    }
    return EXPR_VALUE::Boolean(false);
  }

  EFI_STATUS CompareQuestions(IfrOpcode opcode, Stack& stack) const {
    const auto ids = opcode.As<EFI_IFR_EQ_ID_ID>();
    const std::optional<int> order =
        CompareExprValues(GetQuestionValue(ids.QuestionId1), GetQuestionValue(ids.QuestionId2));
    return order ? Push(stack, EXPR_VALUE::Boolean(*order == 0)) : EFI_INVALID_PARAMETER;
  }

  // Where a QUESTION_REF3 looks for its question; kNoPage when that is not one formset.
  PageNumber PageNamedBy(IfrOpcode opcode) const {
    const auto ref = opcode.As<EFI_IFR_QUESTION_REF3>();
    if (EFI_GUID{ref.Guid} != EFI_GUID{}) {
      const FORM_PAGE* page = FindFirstPageOfFormset(EFI_GUID{ref.Guid});
      return page ? page->number : kNoPage;
    }
    if (ref.DevicePath == 0) return control_.page;

    std::vector<FORM_PAGE*> pages = FindPagesByDevicePath(GetHiiString(Package(), ref.DevicePath));
    const auto is_elsewhere = [&](const FORM_PAGE* page) {
      return page->hii_handle != pages.front()->hii_handle;
    };
    return pages.empty() || std::ranges::any_of(pages, is_elsewhere) ? kNoPage
                                                                     : pages.front()->number;
  }

  static EFI_STATUS ReplaceQuestionId(PageNumber page, Stack& stack) {
    if (page == kNoPage || !HasIdOnTop(stack)) return EFI_NOT_FOUND;
    stack.back() = ValueOf(FindQuestion(page, stack.back().number));
    return EFI_SUCCESS;
  }

  EFI_STATUS PushString(EFI_STRING_ID id, Stack& stack) const {
    std::optional<std::u16string> text = FindHiiString(Package(), id);
    return text ? Push(stack, EXPR_VALUE::Text(std::move(*text))) : EFI_NOT_FOUND;
  }

  EFI_STATUS ReplaceStringId(Stack& stack) const {
    if (!HasIdOnTop(stack)) return EFI_NOT_FOUND;
    stack.back() = EXPR_VALUE::Text(GetHiiString(Package(), stack.back().number));
    return EFI_SUCCESS;
  }

  EFI_STATUS PushRule(uint8_t rule_id, Stack& stack) {
    const FORM_CONTROL* rule = FindRule(control_.page, rule_id);
    if (!rule) return EFI_NOT_FOUND;
    if (rule_depth_ == kMaxRuleDepth || ++rule_references_ > kMaxRuleReferences)
      return EFI_OUT_OF_RESOURCES;
    ++rule_depth_;
    const EFI_STATUS status = Evaluate(rule->opcode, stack.emplace_back());
    --rule_depth_;
    return status;
  }

  // The page's, because a list control may have been moved into the engine's own package.
  EFI_HII_HANDLE Package() const { return FormPageTable[control_.page].hii_handle; }

  const FORM_CONTROL& control_;
  int rule_depth_ = 0;
  int rule_references_ = 0;
};

}  // namespace

EFI_STATUS EvaluateIfrExpression(const FORM_CONTROL& control, IfrOpcode opener,
                                 EXPR_VALUE& result) {
  result = {};
  const FORM_PAGE* page = GetPageRecord(control.page);
  if (!page || !page->IsLive()) return EFI_NOT_FOUND;
  return Evaluator(control).Evaluate(opener, result);
}

std::vector<uint8_t> EvaluateDefaultExpression(const FORM_CONTROL& control) {
  for (const IfrOpcode opcode : control.opcode.Scope()) {
    if (!opcode.Is(EFI_IFR_DEFAULT_OP) || !opcode.has_scope()) continue;
    EXPR_VALUE value;
    const EFI_STATUS status = EvaluateIfrExpression(control, opcode.Find(EFI_IFR_VALUE_OP), value);
    if (EFI_ERROR(status) || value.IsUndefined()) break;
    std::vector<uint8_t> bytes(ControlStorageWidth(control));
    CopyBytes(bytes, value.IsText() ? BytesOf(value.text) : AsBytes(value.number));
    return bytes;
  }
  return {};
}
