#include "toolkit/widgets/deletable_entry.h"

#include "platform/uefi/console.h"
#include "toolkit/elements/text_label.h"

namespace {

constexpr int kDeleteZoneWidth = 23;
constexpr int kDeleteIconSize = 10;
constexpr int kDeleteIconMargin = 5;
// From the middle of the entry's right edge.
constexpr gfx::IRect kDeleteIconBox = {-14, -4, -4, 11};
constexpr uint8_t kSelectedFaceAlpha = 100;

}  // namespace

CDeletableEntryControl::CDeletableEntryControl(CView* parent)
    : CFaceControl(parent), delete_icon_(ContentView()->AddView()) {
  delete_icon_->SetSize(kDeleteIconSize, kDeleteIconSize);
  delete_icon_->SetMarginX(kDeleteIconMargin);
  delete_icon_->SetHAlign(Align::kEnd);
  delete_icon_->SetVAlign(Align::kCenter);
}

void CDeletableEntryControl::ApplyAttributes(AttributeList attributes) {
  CFaceControl::ApplyAttributes(attributes);
  for (const ITEM_PROPERTY& property : attributes) {
    using enum CONTROL_ATTRIBUTE;
    if (property.id() == kDeleteIconId) delete_icon_id_ = property.image_id();
    if (property.id() == kDeleteIconIdHot) hot_delete_icon_id_ = property.image_id();
  }
  ApplyStateLook();
}

void CDeletableEntryControl::ApplyStateLook() {
  ShowLook(style().text_colors.focused);
  face()->SetAlpha(IsMerelySelected() ? kSelectedFaceAlpha : gfx::kOpaque);

  const bool shown = IsEnabled() && PointerOver() && delete_icon_id_ && hot_delete_icon_id_;
  delete_icon_->SetShowImage(shown);
  if (!shown) return;
  const uint16_t id = pointer_on_delete_icon_ ? hot_delete_icon_id_ : delete_icon_id_;
  delete_icon_->SetImage({style().icons.hover.package, id});
}

void CDeletableEntryControl::Activate() { ReportIfFocusable(ITEM_EVENT_KIND::kActivate, kOpen); }

void CDeletableEntryControl::OnClick(const PointerInput& input) {
  if (IsEnabled() && InDeleteZone(input)) ReportIfFocusable(ITEM_EVENT_KIND::kActivate, kRemove);
}

void CDeletableEntryControl::OnPointerAltPress(const PointerInput& input) {
  if (IsEnabled() && !InDeleteZone(input)) Activate();
}

void CDeletableEntryControl::OnPointerEnter(const PointerInput& input) {
  const bool on_icon = OnDeleteIcon(input);
  if (std::exchange(pointer_on_delete_icon_, on_icon) != on_icon) ApplyStateLook();
  CFaceControl::OnPointerEnter(input);
}

bool CDeletableEntryControl::OnKey(KEY_ACTION action) {
  if (action == KEY_ACTION::kSelect) return true;
  const uint16_t scan_code = GetKeyScanCode();
  if (scan_code != SCAN_F4 && scan_code != SCAN_DELETE) return CFaceControl::OnKey(action);
  if (IsEnabled()) {
    ReportIfFocusable(ITEM_EVENT_KIND::kActivate, scan_code == SCAN_F4 ? kOpen : kRemove);
  }
  return true;
}

bool CDeletableEntryControl::InDeleteZone(const PointerInput& input) const {
  const gfx::IRect content = ContentView()->GetBounds();
  const gfx::IRect zone = {content.right - kDeleteZoneWidth, 0, content.right, content.bottom};
  return zone.Offset(1, 1).Contains(input.x - ContentInsetX(), input.y - ContentInsetY());
}

bool CDeletableEntryControl::OnDeleteIcon(const PointerInput& input) const {
  return kDeleteIconBox.Offset(ContentView()->GetWidth(), ContentView()->GetHeight() / 2)
      .Contains(input.x - ContentInsetX(), input.y - ContentInsetY());
}
