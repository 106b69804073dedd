#include "update/profile/settings_text.h"

#include <algorithm>

#include "app/dialogs/setting_changes.h"
#include "app/form_rows/question_values.h"
#include "core/hii_strings.h"
#include "forms/conditions.h"
#include "forms/list_controls.h"
#include "forms/values.h"
#include "platform/board_variables.h"
#include "platform/format.h"
#include "platform/text.h"

namespace {

constexpr size_t kMaxLineLength = 99;
// Beside those that the review of changes leaves out.
constexpr EFI_FORM_ID kUnlistedForms[] = {10026, 10027, 10483};

bool IsListedPage(const FORM_PAGE& page) {
  return IsReviewedPage(page) && page.FormsetGuid() == kBoardFormsetGuid &&
         !page.Has(PAGE_DRIVER_FORM) && std::ranges::count(kUnlistedForms, page.form_id) == 0;
}

bool IsListedControl(const FORM_CONTROL& control) {
  if (!IsPlainSetting(control)) return false;
  const auto state = GetControlConditionState(control);
  return state == COND_NORMAL || state == COND_GRAYED;
}

std::u16string ValueText(const FORM_CONTROL& control) {
  const std::vector<uint8_t> value = GetControlBytes(control);
  const bool matches_no_option =
      control.kind == FORM_CTL_ONE_OF &&
      std::ranges::count(CollectControlChoices(control).choices, LoadUnsigned(value),
                         &ControlChoice::value) == 0;
  return matches_no_option ? u"" : GetControlValueText(control, value);
}

std::u16string SettingLine(const FORM_CONTROL& control) {
  const std::u16string prompt = GetHiiString(control.hii_handle, control.prompt_id);
  return Format(u"%s [%s]", Trim(std::u16string_view(prompt)), ValueText(control))
      .substr(0, kMaxLineLength);
}

}  // namespace

std::u16string BuildSettingsList() {
  std::u16string lines;
  for (const FORM_PAGE& page : ListFormPages()) {
    if (!IsListedPage(page)) continue;
    for (const FORM_CONTROL* control : page.controls) {
      if (IsListedControl(*control)) lines += SettingLine(*control) + u"\r\n";
    }
  }
  return lines.empty() ? lines : u"\uFEFF" + TimeStampLine() + u"\r\n" + lines;
}
