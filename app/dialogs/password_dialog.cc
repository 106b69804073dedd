#include "app/dialogs/password_dialog.h"

#include "app/dialogs/confirm_box.h"
#include "app/dialogs/password_change.h"
#include "app/form_rows/question_values.h"
#include "app/items/navigation.h"
#include "app/kit/popup.h"
#include "app/per_run.h"
#include "generated/strings.h"
#include "toolkit/widgets/edit_box.h"

namespace {

enum : ItemTag { kCurrentField = 1, kNewField, kConfirmField };

// The typed texts live only in the edit boxes, which wipe them when the tree is freed.
struct Dialog {
  Ref<ITEM_NODE> tree;
  FORM_CONTROL control;
};
PerRun<Dialog> dialog;

void PreparePasswordDialog();

Secret TypedText(ItemTag field) {
  const ITEM_NODE* node = FindItemByTag(*dialog->tree, field);
  return node != nullptr ? Secret(node->WidgetAs<CEditBoxControl>()->EditText()) : Secret();
}

void PasswordDialogCancel() {
  ReturnToCurrentPage();
  FreeItemTree(dialog->tree);
}

void ClearConfirmedPassword() {
  if (!ClearPassword(dialog->control)) return ShowNotice(STR_ERROR, STR_INVALID_PASSWORD);
  RefreshOpenPages();
}

void PasswordDialogOk() {
  TypedPasswords typed = {TypedText(kCurrentField), TypedText(kNewField), TypedText(kConfirmField)};
  PasswordDialogCancel();
  switch (CheckPasswordDialog(dialog->control, std::move(typed))) {
    case PASSWORD_CHECK_RESULT::kStored:
      return RefreshOpenPages();
    case PASSWORD_CHECK_RESULT::kClearRequested:
      return AskToConfirm(STR_WARNING, STR_CLEAR_PASSWORD_QUESTION, ClearConfirmedPassword,
                          PreparePasswordDialog);
    case PASSWORD_CHECK_RESULT::kInvalid:
      return AskToConfirm(STR_ERROR, STR_INVALID_PASSWORD, PreparePasswordDialog);
    case PASSWORD_CHECK_RESULT::kWrongCurrent:
      return AskToConfirm(STR_ERROR, STR_INVALID_CURRENT_PASSWORD, PreparePasswordDialog);
  }
}

// Only what can be typed again at power-on, whatever the keyboard's layout is then.
void FilterCharacter(ItemEvent& event) {
  if (event.kind != ITEM_EVENT_KIND::kKey || event.key == KEY_ACTION::kBackspace) return;
  if (event.character < u' ' || event.character > u'~') event.character = 0;
}

void AddField(ITEM_TEMPLATE& popup, const PopupLayout& layout, int y, EFI_STRING_ID label,
              ItemTag tag) {
  constexpr int kFieldWidth = 2 * theme::kButtonWidth + theme::kButtonGap;
  popup.Holding({
      TextItem(label,
               {kBodyText, layout.Line(y, theme::kFieldHeight), Width(layout.width - kFieldWidth)}),
      ITEM_TEMPLATE(
          ITEM_KIND::kEditBox,
          {kField, Width(kFieldWidth), At(layout.right() - kFieldWidth, layout.content_top() + y)})
          .Tag(tag)
          .Values([] { return BuildValueSource(dialog->control); })
          .Data(BOUND_VALUE_TYPE::kPassword, [] { return BoundValue::Text(u""); })
          .OnEvent(FilterCharacter),
  });
}

Ref<ITEM_NODE> BuildPasswordDialog(bool ask_current) {
  constexpr int kPitch = 42;
  const int height = 160 + (ask_current ? 3 : 2) * kPitch;
  const PopupLayout layout = {.top = (kDesignHeight - height) / 2, .height = height};
  ITEM_TEMPLATE popup = PopupItem(layout, STR_ENTER_PASSWORD).OnCancel(PasswordDialogCancel);
  int y = 10;
  if (ask_current) {
    AddField(popup, layout, y, STR_ENTER_CURRENT_PASSWORD, kCurrentField);
    y += kPitch;
  }
  AddField(popup, layout, y, STR_CREATE_NEW_PASSWORD, kNewField);
  AddField(popup, layout, y + kPitch, STR_CONFIRM_NEW_PASSWORD, kConfirmField);
  return popup.Holding({FirstButton(layout, STR_OK, PasswordDialogOk),
                        LastButton(layout, STR_CANCEL, PasswordDialogCancel)});
}

void PreparePasswordDialog() {
  dialog->tree = BuildPasswordDialog(IsPasswordStored(dialog->control));
  ShowItemTree(dialog->tree.get());
}

}  // namespace

void OpenPasswordDialog(const FORM_CONTROL& control) {
  dialog->control = control;
  PreparePasswordDialog();
}
