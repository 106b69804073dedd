#include "toolkit/widgets/animated_image.h"

namespace {

constexpr AnimationTiming kTiming = {.duration_ms = 400};

}  // namespace

CAnimatedImageControl::CAnimatedImageControl(CView* parent)
    : CWidget(parent),
      new_view_(ContentView()->AddView()),
      old_view_(ContentView()->AddView()),
      animation_(GetView(), kTiming,
                 {.step = [this](double progress) { Step(progress); }, .end = [this] { End(); }}) {}

void CAnimatedImageControl::ApplyAttributes(AttributeList attributes) {
  CWidget::ApplyAttributes(attributes);
  GetView()->SetShowImage(false);  // The inner views show the images.
  ApplyStateLook();
}

void CAnimatedImageControl::ApplyStateLook() { style().images.normal.ShowIn(new_view_); }

void CAnimatedImageControl::SetImageId(uint16_t id) {
  style().images.normal.id = id;
  ApplyStateLook();
}

void CAnimatedImageControl::Start(uint16_t old_id, Transition transition) {
  End();
  transition_ = transition;
  if (transition == Transition::kSlide) {
    ImageSource{.package = style().images.normal.package, .id = old_id}.ShowIn(old_view_);
  }
  Step(0);
  animation_.StartAnimation();
}

void CAnimatedImageControl::Step(double progress) {
  const int width = ContentView()->GetWidth();
  if (transition_ == Transition::kReveal) {
    return new_view_->SetWidth(Interpolate(0, width, progress));
  }
  new_view_->SetX(Interpolate(width, 0, progress));
  old_view_->SetAlpha(static_cast<uint8_t>(gfx::kOpaque - Interpolate(0, gfx::kOpaque, progress)));
}

void CAnimatedImageControl::End() {
  old_view_->SetShowImage(false);
  new_view_->SetX(0);
  new_view_->SetWidth(ContentView()->GetWidth());
}

void CAnimatedImageControl::OnClick(const PointerInput&) {
  if (IsEnabled()) Report({.kind = ITEM_EVENT_KIND::kActivate});
}

void CAnimatedImageControl::OnResizedWidth() {
  CWidget::OnResizedWidth();
  for (CView* view : {new_view_, old_view_}) view->SetWidth(ContentView()->GetWidth());
}

void CAnimatedImageControl::OnResizedHeight() {
  CWidget::OnResizedHeight();
  for (CView* view : {new_view_, old_view_}) view->SetHeight(ContentView()->GetHeight());
}
