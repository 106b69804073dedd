#include "toolkit/containers/setup_page.h"

#include "toolkit/containers/horizontal_list.h"

CVornSetupPageContainer::CVornSetupPageContainer(CView* parent) : CPageContainer(parent) {
  SetRuntimeClass(kClass);
}

void CVornSetupPageContainer::Notify(CONTROL_NOTIFY code) {
  switch (code) {
    case CONTROL_NOTIFY::kLeft:
      SendToMenuBar(KEY_ACTION::kLeft);
      break;
    case CONTROL_NOTIFY::kRight:
      SendToMenuBar(KEY_ACTION::kRight);
      break;
    case CONTROL_NOTIFY::kTab:
      PassUp(code);
      break;
    case CONTROL_NOTIFY::kFocusEntered:
      RememberAndSelectFocus();
      ReportFocusedItem();
      break;
    default:
      break;
  }
}

void CVornSetupPageContainer::SendToMenuBar(KEY_ACTION action) {
  for (CView* child : GetView()->Children()) {
    if (child->GetOwnerAs<CHorizontalListContainer>() != nullptr) {
      child->OnKey(action);
      return;
    }
  }
}

void CVornSetupPageContainer::ReportFocusedItem() {
  const CView* view = GetView()->GetActiveChild();
  if (view == nullptr || view->GetOwnerAs<CPageContainer>() == nullptr) return;
  while (view->GetActiveChild() != nullptr) view = view->GetActiveChild();
  if (const CControl* control = view->GetControl()) {
    Report({.kind = ITEM_EVENT_KIND::kFocusedItem, .focused_item = control->GetItem()});
  }
}
