#include "toolkit/control/control_base.h"

#include "graphics/canvas.h"

namespace {

// The shadow is blurred by this much less than the inset, so that it fades out inside the view.
constexpr int kShadowSlack = 2;

}  // namespace

CControlBase::CControlBase(CView* parent) : CElement(parent), content_view_(GetView()->AddView()) {
  content_view_->SetClipChildren(true);
}

// The padding makes a view that fits to its children keep the inset on the far side too.
void CControlBase::SetContentInsetX(int inset) {
  content_inset_x_ = inset;
  CView* view = GetView();
  const LayoutHold hold(view);
  view->SetMarginX(inset);
  view->SetPadRight(inset);
  content_view_->SetMarginX(inset);
  content_view_->SetX(inset);
  OnResizedWidth();
}

void CControlBase::SetContentInsetY(int inset) {
  content_inset_y_ = inset;
  CView* view = GetView();
  const LayoutHold hold(view);
  view->SetMarginY(inset);
  view->SetPadBottom(inset);
  content_view_->SetMarginY(inset);
  content_view_->SetY(inset);
  OnResizedHeight();
}

void CControlBase::OnResizedWidth() {
  content_view_->SetWidth(GetView()->GetWidth() - 2 * content_inset_x_);
}

void CControlBase::OnResizedHeight() {
  content_view_->SetHeight(GetView()->GetHeight() - 2 * content_inset_y_);
}

void CControlBase::SetBorderColor(gfx::Color color) {
  if (std::exchange(frame_.border_color, color) != color && GetView()->GetDrawBorder()) {
    GetView()->Invalidate();
  }
}

void CControlBase::SetFillColor(gfx::Color color) {
  if (std::exchange(frame_.fill_color, color) != color && GetView()->GetDrawFill()) {
    GetView()->Invalidate();
  }
}

void CControlBase::SetFrameShape(int inset, int corner_radius) {
  if (frame_.inset == inset && frame_.corner_radius == corner_radius) return;
  frame_.inset = inset;
  frame_.corner_radius = corner_radius;
  GetView()->Invalidate();
}

gfx::IRect CControlBase::GetPaintArea() const {
  const CView* view = GetView();
  const bool has_frame = view->GetDrawShadow() || view->GetDrawBorder() || view->GetDrawFill();
  return has_frame ? view->GetBounds() : gfx::IRect{};
}

void CControlBase::Paint(gfx::Canvas& canvas) {
  const CView* view = GetView();
  const gfx::IRect box = view->GetBounds().Outset(-frame_.inset);
  if (box.empty()) return;
  const auto draw = [&](const gfx::Paint& paint) {
    canvas.DrawRoundRect(box, static_cast<float>(frame_.corner_radius), paint);
  };
  if (view->GetDrawShadow() && frame_.inset > kShadowSlack) {
    const auto radius = static_cast<float>(frame_.inset - kShadowSlack);
    draw({.color = frame_.shadow_color, .blur = {radius, gfx::BlurStyle::kOuter}});
  }
  if (view->GetDrawBorder()) {
    draw({.color = frame_.border_color, .style = gfx::Style::kStroke, .stroke_width = 1});
  }
  if (view->GetDrawFill()) {
    // The border is the box's outermost pixels, and an opaque fill must not cover it.
    const int border = view->GetDrawBorder() ? 1 : 0;
    canvas.DrawRoundRect(box.Outset(-border), static_cast<float>(frame_.corner_radius - border),
                         {.color = frame_.fill_color});
  }
}

void CControlBase::OnPointerDown(const PointerInput& input) {
  if (move_enabled_) {
    GetView()->BringToFront();
    move_.Begin();
  } else if (resize_enabled_) {
    resize_.Begin();
  } else if (fling_enabled_) {
    fling_.Press();
  } else {
    CElement::OnPointerDown(input);
  }
}

void CControlBase::OnPointerUp(const PointerInput& input) {
  if (move_enabled_) {
    move_.End();
    CElement::OnPointerUp(input);  // The container takes it as the drop.
  } else if (resize_enabled_) {
    resize_.End();
  } else if (fling_enabled_) {
    fling_.Release();
  } else {
    CElement::OnPointerUp(input);
  }
}
