#include "toolkit/containers/slide_panel.h"

#include "toolkit/containers/stack_layout.h"
#include "toolkit/input/focus_chain.h"

namespace {

constexpr AnimationTiming kSlideTiming = {.duration_ms = 700, .easing = EaseInCubic};
constexpr int kGrabZone = 20;

}  // namespace

CSlidePanelContainer::CSlidePanelContainer(CView* parent)
    : CContainer(parent),
      body_view_(ContentView()->AddView()),
      layout_(body_view_->UseLayout<CStackLayout>()),
      slide_animation_(GetView(), kSlideTiming,
                       {.step = [this](double progress) { StepSlide(progress); },
                        .end = [this] { EndSlide(); }}) {
  body_view_->SetVisible(false);
}

void CSlidePanelContainer::ApplyAttributes(AttributeList attributes) {
  CContainer::ApplyAttributes(attributes);
  if (const std::optional<Orientation> axis = style().orientation) {
    layout_->SetOrientation(*axis);
    layout_->SetStart(StackStart(*axis));
    layout_->SetSpacing(StackSpacing(*axis));
  }
  GetView()->SetShowImage(false);
  style().images.normal.ShowIn(body_view_);
  body_view_->Relayout();
}

void CSlidePanelContainer::OnResizedWidth() {
  CContainer::OnResizedWidth();
  body_view_->SetWidth(ContentView()->GetWidth());
}

void CSlidePanelContainer::OnResizedHeight() {
  CContainer::OnResizedHeight();
  body_view_->SetHeight(ContentView()->GetHeight());
}

void CSlidePanelContainer::OnPointerEnter(const PointerInput& input) {
  const bool in_grab_zone = input.x >= GetView()->GetWidth() - kGrabZone && input.y <= kGrabZone;
  if (in_grab_zone && !is_open_ && !slide_animation_.running()) StartSlide(/*open=*/true);
}

bool CSlidePanelContainer::OnKey(KEY_ACTION action) {
  if (action != KEY_ACTION::kUp && action != KEY_ACTION::kDown) return false;
  return GiveFocus(FindNeighbor(*DirectionOfKey(action)));
}

void CSlidePanelContainer::Notify(CONTROL_NOTIFY code) {
  if (code == VIEW_ACTION::kUp || code == VIEW_ACTION::kDown) {
    OnKey(*KeyOfViewAction(code));
  } else if (code == CONTROL_NOTIFY::kFocusEntered) {
    RememberFocus();
  } else {
    if (code == CONTROL_NOTIFY::kPointerLeft) CloseIfLeftBehind();
    PassUp(code);
  }
}

void CSlidePanelContainer::CloseIfLeftBehind() {
  const bool left_behind = GetInputManager().pointer_x() < GetView()->GetScreenX();
  if (left_behind && is_open_ && !slide_animation_.running()) StartSlide(/*open=*/false);
}

void CSlidePanelContainer::StartSlide(bool open) {
  is_open_ = open;
  home_x_ = GetView()->GetX();
  slide_animation_.StartAnimation();
  for (CView* child : body_view_->Children()) SetFocusable(child, open);
}

void CSlidePanelContainer::StepSlide(double progress) {
  const int away = home_x_ + GetView()->GetWidth();
  GetView()->SetX(is_open_ ? Interpolate(away, home_x_, progress)
                           : Interpolate(home_x_, away, progress));
  body_view_->SetVisible(true);
}

void CSlidePanelContainer::EndSlide() {
  GetView()->SetX(home_x_);
  if (is_open_) return;
  GetView()->SetVisible(false);
  body_view_->SetVisible(false);
  GetFocusChain().EnsureFocus();
}
