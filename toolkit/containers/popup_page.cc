#include "toolkit/containers/popup_page.h"

void CPopupPageContainer::Notify(CONTROL_NOTIFY code) {
  if (code == CONTROL_NOTIFY::kFocusEntered) return RememberAndSelectFocus();
  const std::optional<Direction> direction =
      code == VIEW_ACTION::kTab ? Direction::kForward : DirectionOfAction(code);
  if (direction && GetView()->GetActiveChild() != nullptr) {
    GiveFocus(FindNeighborInRing(*direction));
  }
}
