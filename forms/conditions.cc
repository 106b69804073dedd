#include "forms/conditions.h"

#include <algorithm>

#include "core/form_tables.h"
#include "core/hii_strings.h"
#include "core/passwords.h"
#include "core/post/post_services.h"
#include "forms/expression.h"
#include "forms/ifr_readers.h"
#include "forms/values.h"
#include "generated/strings.h"

namespace {

// The values of CTL_ACCESS_MASK that restrict the user level. Any other but 0 means "always".
constexpr uint32_t kGrayedForUser = 0x4;
constexpr uint32_t kSuppressedForUser = 0x6;

// The state that a condition gives its scope.
CTL_CONDITION_STATE EvaluateCondition(const FORM_CONTROL& control, IfrOpcode condition) {
  EXPR_VALUE value;
  if (!condition.IsCondition() || EFI_ERROR(EvaluateIfrExpression(control, condition, value)) ||
      static_cast<uint8_t>(value.number) == 0) {
    return COND_NORMAL;
  }
  switch (condition.code()) {
    case EFI_IFR_GRAY_OUT_IF_OP:
      return COND_GRAYED;
    case EFI_IFR_INCONSISTENT_IF_OP:
      return COND_INCONSISTENT;
    case EFI_IFR_NO_SUBMIT_IF_OP:
      return COND_NO_SUBMIT;
    default:
      return COND_SUPPRESSED;
  }
}

void SetQuestionValue(const FORM_CONTROL& question, const EXPR_VALUE& value) {
  const size_t width = std::min(IfrStorageWidth(question.opcode), sizeof value.number);
  if (!value.IsNumeric() || width == 0) return;
  UpdateVariableCacheValue(question.variable, IfrStorageOffset(question),
                           AsBytes(value.number).first(width));
}

void RunStorageExpressions(const FORM_CONTROL& question) {
  for (const IfrOpcode opcode : question.opcode.Scope()) {
    const IfrOpcode next = opcode.Next();
    if (opcode.Is(EFI_IFR_READ_OP)) {
      SetQuestionValue(question, EvaluateStorageExpression(next, question));
    } else if (opcode.Is(EFI_IFR_WRITE_OP)) {
      EvaluateStorageExpression(next, question);
    } else if (opcode.Is(EFI_IFR_DEFAULT_OP) && next.Is(EFI_IFR_VALUE_OP)) {
      EvaluateStorageExpression(next.Next(), question);
    }
  }
}

CTL_CONDITION_STATE StateByAccessLevel(uint32_t access) {
  if (AccessLevel != ACCESS_LEVEL::kUser) return COND_NORMAL;
  if (access == kGrayedForUser) return COND_GRAYED;
  return access == kSuppressedForUser ? COND_SUPPRESSED : COND_NORMAL;
}

bool ShowFirstFiringCheck(const FORM_PAGE& page, FORM_CTL_KIND kind, CTL_CONDITION_STATE firing,
                          EFI_STRING_ID title) {
  const auto check = std::ranges::find_if(page.controls, [&](const FORM_CONTROL* control) {
    return control->kind == kind && GetControlConditionState(*control) == firing;
  });
  if (check == page.controls.end()) return false;

  const EFI_STRING_ID error = (*check)->condition.As<EFI_IFR_INCONSISTENT_IF>().Error;
  const std::u16string text = error == kInvalidString ? u"" : GetHiiString(page.hii_handle, error);
  uint8_t choice = 0;
  PostServices.MessageBox(GetHiiString(title).c_str(), text.c_str(), ButtonLayout::kOk, &choice);
  return true;
}

}  // namespace

CTL_CONDITION_STATE GetControlConditionState(const FORM_CONTROL& control) {
  if (control.Has(CTL_STORAGE_EXPR)) RunStorageExpressions(control);
  if (control.Has(CTL_ACCESS_MASK)) return StateByAccessLevel(control.flags & CTL_ACCESS_MASK);
  if (!control.opcode) return EvaluateCondition(control, control.condition);
  return EvaluateDetachedCondition(control, control.condition, control.opcode);
}

CTL_CONDITION_STATE EvaluateDetachedCondition(const FORM_CONTROL& control, IfrOpcode condition,
                                              IfrOpcode opcode) {
  CTL_CONDITION_STATE state = COND_NORMAL;
  for (const IfrOpcode scope : condition.ScopesAround(opcode)) {
    // A check counts only when no other condition is around it.
    if (scope.IsCheck() && scope != condition) continue;
    const CTL_CONDITION_STATE level = EvaluateCondition(control, scope);
    if (level == COND_GRAYED) {
      state = level;
    } else if (level != COND_NORMAL) {
      return level;
    }
  }
  return state;
}

bool ShowInconsistentError(const FORM_PAGE& page) {
  return ShowFirstFiringCheck(page, FORM_CTL_INCONSISTENT, COND_INCONSISTENT,
                              STR_INCONSISTENCY_ERROR);
}

bool ShowNoSubmitError() {
  return std::ranges::any_of(FormPageTable, [](const FORM_PAGE& page) {
    return ShowFirstFiringCheck(page, FORM_CTL_NO_SUBMIT, COND_NO_SUBMIT, STR_SUBMIT_ERROR);
  });
}
