// A round gauge from 0 to 900: a ring of ticks over an arc, two needle images, and the value as
// text.
#pragma once

#include "toolkit/control/control.h"

class CScaleControl : public CControl {
 public:
  explicit CScaleControl(CView* parent);

  CTextLabel* label() const { return value_label_; }
  int NeedleAngle() const { return needle_view_->GetRotation(); }

  void ApplyAttributes(AttributeList attributes) override;
  void BindData(BoundValue value) override;
  CView* GetContentView() override { return GetView(); }

  gfx::IRect GetPaintArea() const override { return GetView()->GetBounds(); }
  void Paint(gfx::Canvas& canvas) override;
  void OnResizedWidth() override;
  void OnResizedHeight() override;

 private:
  void PaintTick(gfx::Canvas& canvas, int degrees_along) const;

  CView* needle_view_;
  CView* overlay_view_;
  CTextLabel* value_label_;
  int start_angle_ = 0;
  int end_angle_ = 0;
};
