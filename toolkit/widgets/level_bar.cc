#include "toolkit/widgets/level_bar.h"

#include <algorithm>

namespace {

constexpr int kRim = 1;  // Of the control's background, all around the bar.
constexpr uint64_t kFull = 100;
constexpr gfx::Color kBarColor = 0xFFF08040;

}  // namespace

CLevelBarControl::CLevelBarControl(CView* parent)
    : CControl(parent), bar_view_(ContentView()->AddView()) {
  bar_view_->SetPosition(kRim, kRim);
  GetView()->SetBackgroundColor(gfx::kWhite);
}

void CLevelBarControl::BindData(BoundValue value) {
  if (!value.has_value()) return;
  CControl::BindData(std::move(value));
  FillBar();
}

void CLevelBarControl::SetState(CONTROL_STATE state) {
  CControl::SetState(state);
  FillBar();
}

void CLevelBarControl::OnResizedWidth() {
  CControl::OnResizedWidth();
  FillBar();
}

void CLevelBarControl::OnResizedHeight() {
  CControl::OnResizedHeight();
  bar_view_->SetHeight(std::max(ContentView()->GetHeight() - 2 * kRim, 0));
}

void CLevelBarControl::FillBar() {
  const uint64_t value = static_cast<uint32_t>(BoundData().number());
  const uint64_t percent = std::min(value * kFull / (maximum_ == 0 ? kFull : maximum_), kFull);
  const auto room = static_cast<uint64_t>(std::max(ContentView()->GetWidth() - 2 * kRim, 0));
  bar_view_->SetWidth(static_cast<int>(room * percent / kFull));

  gfx::Color color = style().accent_color != 0 ? style().accent_color : kBarColor;
  const gfx::Color disabled = style().background_colors.disabled;
  if (GetState() == CONTROL_STATE::kDisabled && disabled != 0) color = disabled;
  bar_view_->SetBackgroundColor(color);
}
