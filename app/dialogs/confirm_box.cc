#include "app/dialogs/confirm_box.h"

#include "app/dialogs/message_box.h"
#include "app/items/navigation.h"
#include "app/per_run.h"
#include "core/hii_strings.h"
#include "toolkit/screen.h"

namespace {

struct ConfirmBox {
  Ref<ITEM_NODE> tree;
  Callback<void()> confirmed;
  Callback<void()> cancelled;
};
PerRun<ConfirmBox> box;

// Takes a copy, as the action may open the box again.
void Answer(Callback<void()> action) {
  ClosePopup();
  FreeItemTree(box->tree);
  if (action) action();
}

void RunConfirmedAction() { Answer(box->confirmed); }
void CancelConfirmedAction() { Answer(box->cancelled); }

void Show(EFI_STRING_ID title, EFI_STRING_ID body, ButtonLayout layout, Callback<void()> confirmed,
          Callback<void()> cancelled) {
  // A driver can ask for an exit action before there is a screen.
  if (GetScreenElement() == nullptr) return;
  *box = {BuildConfirmBox(GetHiiString(title), GetHiiString(body), layout, RunConfirmedAction,
                          CancelConfirmedAction),
          confirmed, cancelled};
  ShowItemTree(box->tree.get());
}

}  // namespace

void AskToConfirm(EFI_STRING_ID title, EFI_STRING_ID body, Callback<void()> confirmed,
                  Callback<void()> cancelled) {
  Show(title, body, ButtonLayout::kOkCancel, confirmed, cancelled);
}

void ShowNotice(EFI_STRING_ID title, EFI_STRING_ID body) {
  Show(title, body, ButtonLayout::kOk, {}, {});
}
