#include "forms/text/control_registry.h"

#include <algorithm>

#include "core/devices/hdd_security.h"
#include "core/languages.h"
#include "core/passwords.h"
#include "core/variables/cache.h"
#include "forms/text/action_item.h"
#include "forms/text/choice_box.h"
#include "forms/text/date_field.h"
#include "forms/text/defaults_button.h"
#include "forms/text/info_line.h"
#include "forms/text/number_field.h"
#include "forms/text/order_list.h"
#include "forms/text/page_link.h"
#include "forms/text/password_field.h"
#include "forms/text/prompt_line.h"
#include "forms/text/setup_app.h"
#include "forms/text/string_field.h"
#include "forms/text/tab_strip.h"
#include "forms/text/text_block.h"
#include "forms/text/time_field.h"
#include "forms/values.h"

namespace {

EFI_STATUS NotifyOpenPage(const FORM_CONTROL& link, const TUI_NOTIFY& record) {
  const bool leads_there = record.page == link.destination_page;
  if (TextSetupApp) TextSetupApp->OpenPage(record.page, leads_there ? link.ref_question_id : 0);
  return EFI_SUCCESS;
}

EFI_STATUS NotifySelectTab(const FORM_CONTROL& /*strip*/, const TUI_NOTIFY& record) {
  if (TextSetupApp) TextSetupApp->SelectTab(record.page);
  return EFI_SUCCESS;
}

EFI_STATUS NotifyValueSet(const FORM_CONTROL& control, const TUI_NOTIFY& record) {
  // A whole boot order is as long as its list, whatever the form says.
  const bool is_whole_order =
      control.kind == FORM_CTL_ORDERED_LIST && IsOrderVariable(control.variable);
  const EFI_STATUS status =
      is_whole_order
          ? SetVariableCacheValue(control.variable, IfrStorageOffset(control), record.value)
          : SetControlBytes(control, record.value);
  if (control.variable == kVarLanguage) FollowCachedLanguage();
  if (control.Has(CTL_RESET_REQUIRED)) ResetPendingFlag = true;
  return status;
}

EFI_STATUS NotifyStringSet(const FORM_CONTROL& control, const TUI_NOTIFY& record) {
  if (control.Has(CTL_RESET_REQUIRED)) ResetPendingFlag = true;
  if (control.variable == kVarHddSecurity) return ApplyHddPasswordControl(control, record.text);
  if (!IsEnginePasswordControl(control)) return SetControlBytes(control, BytesOf(record.text));
  return SetControlBytes(control, EncodePasswordCopy(record.text, ControlStorageWidth(control)));
}

struct CONTROL_CLASS_ENTRY {
  FORM_CTL_KIND kind;
  std::unique_ptr<TuiControl> (*create)();
  TuiNotifyFunction notify = nullptr;
};

template <typename Class>
std::unique_ptr<TuiControl> Create() {
  return std::make_unique<Class>();
}

constexpr CONTROL_CLASS_ENTRY kControlClasses[] = {
    {FORM_CTL_TAB_STRIP, Create<TuiTabStrip>, NotifySelectTab},
    {FORM_CTL_PAGE_LINK, Create<TuiPageLink>, NotifyOpenPage},
    {FORM_CTL_PROMPT_LINE, Create<TuiPromptLine>},
    {FORM_CTL_TEXT, Create<TuiInfoLine>},
    {FORM_CTL_STRING, Create<TuiStringField>, NotifyValueSet},
    {FORM_CTL_DATE, Create<TuiDateField>},
    {FORM_CTL_TIME, Create<TuiTimeField>},
    {FORM_CTL_ONE_OF, Create<TuiChoiceBox>, NotifyValueSet},
    {FORM_CTL_CHECKBOX, Create<TuiChoiceBox>, NotifyValueSet},
    {FORM_CTL_SUBTITLE, Create<TuiTextBlock>},
    {FORM_CTL_NUMERIC, Create<TuiNumberField>, NotifyValueSet},
    {FORM_CTL_ORDERED_LIST, Create<TuiOrderList>, NotifyValueSet},
    {FORM_CTL_PASSWORD, Create<TuiPasswordField>, NotifyStringSet},
    {FORM_CTL_ACTION, Create<TuiActionItem>},
    {FORM_CTL_RESET_BUTTON, Create<TuiDefaultsButton>},
};

}  // namespace

std::unique_ptr<TuiControl> CreateTextControl(const FORM_CONTROL& control) {
  const auto* entry = std::ranges::find(kControlClasses, control.kind, &CONTROL_CLASS_ENTRY::kind);
  if (entry == std::end(kControlClasses)) return nullptr;
  std::unique_ptr<TuiControl> object = entry->create();
  object->SetNotify(entry->notify);
  return EFI_ERROR(object->Bind(control)) ? nullptr : std::move(object);
}
