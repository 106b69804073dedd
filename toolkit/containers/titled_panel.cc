#include "toolkit/containers/titled_panel.h"

#include <algorithm>

namespace {

constexpr int kHighlightMargin = 3;  // Above and below the band.

}  // namespace

CTitledPanelContainer::CTitledPanelContainer(CView* parent)
    : CContainer(parent),
      highlight_view_(ContentView()->AddView()),
      body_view_(ContentView()->AddView()),
      layout_(body_view_->UseLayout<CAnchorLayout>()) {
  ContentView()->SetClipChildren(false);  // A combo box drops its list down beyond the panel.
  highlight_view_->SetY(kHighlightMargin);
  layout_->OnExtentChanged([this] { FitToContent(); });
}

void CTitledPanelContainer::ApplyAttributes(AttributeList attributes) {
  CContainer::ApplyAttributes(attributes);
  for (const ITEM_PROPERTY& property : attributes) {
    if (property.id() == CONTROL_ATTRIBUTE::kAnchorMode) {
      layout_->SetMode(property.as<AnchorMode>());
    }
  }
  layout_->SetGrid(LayoutGrid::Of(style()));
  body_view_->Relayout();
  FitToContent();
  ApplyStateLook();
}

void CTitledPanelContainer::FitToContent() {
  if (GetView()->GetFitHeight()) GetView()->SetHeight(layout_->Extent() + 2 * ContentInsetY());
}

void CTitledPanelContainer::OnResizedWidth() {
  CContainer::OnResizedWidth();
  body_view_->SetWidth(ContentView()->GetWidth());
  highlight_view_->SetWidth(ContentView()->GetWidth());
}

void CTitledPanelContainer::OnResizedHeight() {
  CContainer::OnResizedHeight();
  const int height = ContentView()->GetHeight();
  highlight_view_->SetHeight(std::max(height - 2 * kHighlightMargin, 0));
  body_view_->SetHeight(height);
}

void CTitledPanelContainer::ApplyStateLook() {
  const bool lit = focus_shown_ || pointer_inside_;
  if (style().images.focused.configured()) {
    if (!lit || !style().images.focused.ShowIn(GetView())) GetView()->SetShowImage(false);
    return;
  }
  const PerLook<gfx::Color>& colors = style().background_colors;
  const gfx::Color color = focus_shown_ || colors.hover == 0 ? colors.focused : colors.hover;
  highlight_view_->SetBackgroundColor(lit ? color : gfx::kTransparent);
}

// The band also lights up in the gaps between the children.
void CTitledPanelContainer::OnPointerEnter(const PointerInput& input) {
  CContainer::OnPointerEnter(input);
  if (IsEnabled()) ShowPointer(true);
}

void CTitledPanelContainer::OnPointerLeave(const PointerInput& input) {
  CContainer::OnPointerLeave(input);
  ShowPointer(false);
}

void CTitledPanelContainer::Notify(CONTROL_NOTIFY code) {
  switch (code) {
    case CONTROL_NOTIFY::kRestoreOrder:
      RestoreParentOrder();
      break;
    case CONTROL_NOTIFY::kFocusEntered:
      RememberFocus();
      ShowFocus(true);
      Report({.kind = ITEM_EVENT_KIND::kRowFocus});
      break;
    case CONTROL_NOTIFY::kFocusLeft:
      PassUp(code);
      ShowFocus(false);
      Report({.kind = ITEM_EVENT_KIND::kRowFocus, .number = kFocusLeft});
      break;
    case CONTROL_NOTIFY::kPointerEntered:
    case CONTROL_NOTIFY::kPointerLeft:
      ShowPointer(code == CONTROL_NOTIFY::kPointerEntered);
      break;
    default:
      if (!KeepsInside(code)) return PassUp(code);
      GiveFocus(FindNeighborInRing(DirectionOfAction(code).value_or(Direction::kForward)));
  }
}

bool CTitledPanelContainer::KeepsInside(VIEW_ACTION action) const {
  if (action == VIEW_ACTION::kTab) return layout_->mode() == AnchorMode::kTabRing;
  const bool sideways = action == VIEW_ACTION::kLeft || action == VIEW_ACTION::kRight;
  return sideways && layout_->mode() != AnchorMode::kRow;
}

void CTitledPanelContainer::ShowFocus(bool shown) {
  focus_shown_ = shown;
  pointer_inside_ = false;
  ApplyStateLook();
}

void CTitledPanelContainer::ShowPointer(bool inside) {
  if (std::exchange(pointer_inside_, inside) != inside) ApplyStateLook();
}
