// A bar that is filled as far as the bound number has come towards the maximum. kBackground colours
// the track, and kAccentColor the bar.
#pragma once

#include "toolkit/control/control.h"

class CLevelBarControl : public CControl {
 public:
  explicit CLevelBarControl(CView* parent);

  // For the next BindData. 0, as at first, stands for 100.
  void SetMaximum(uint32_t maximum) { maximum_ = maximum; }
  int FilledWidth() const { return bar_view_->GetWidth(); }

  void BindData(BoundValue value) override;
  void SetState(CONTROL_STATE state) override;
  CView* GetContentView() override { return GetView(); }

  void OnResizedWidth() override;
  void OnResizedHeight() override;

 private:
  void FillBar();

  CView* bar_view_;
  uint32_t maximum_ = 0;
};
