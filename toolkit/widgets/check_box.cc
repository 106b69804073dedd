#include "toolkit/widgets/check_box.h"

void CCheckBoxControl::SetChecked(bool checked) {
  checked_ = checked;
  ApplyStateLook();
}

void CCheckBoxControl::ApplyStateLook() {
  const PerLook<ImageSource>& images = style().images;
  const auto show = [&](CView* view, const ImageSource& image) {
    return ImageSource{.package = images.normal.package, .id = image.id}.ShowIn(view);
  };
  const ImageSource& plain = checked_ ? images.hover : images.normal;
  const ImageSource& lit = checked_ ? images.focused_hover : images.focused;

  // The focus on a checked box shows as the lit, empty box laid over the mark.
  const Look look = GetShownLook();
  const bool outlined = look == Look::kFocused && checked_;
  const bool is_lit = look != Look::kNormal && look != Look::kDisabled && !outlined;
  if (!is_lit || !show(image_view(), lit)) show(image_view(), plain);
  if (!outlined || !show(hover_view(), images.focused)) hover_view()->SetShowImage(false);
  DimIfDisabled(image_view());
}

void CCheckBoxControl::Activate() { ReportIfFocusable(ITEM_EVENT_KIND::kActivate); }

void CCheckBoxControl::OnClick(const PointerInput&) {
  if (IsEnabled()) Activate();
}
