// One text: a legend, or a bound value. With a fit flag the control takes the size of its text.
// Reports kTextClick.
#pragma once

#include "toolkit/widgets/widget.h"

class CTextControl : public CWidget {
 public:
  explicit CTextControl(CView* parent);

  CTextLabel* label() const { return label_; }

  void ApplyAttributes(AttributeList attributes) override;
  void BindData(BoundValue value) override;
  CView* GetContentView() override;
  void ApplyStateLook() override;

  void OnClick(const PointerInput& input) override;
  void OnResizedWidth() override;
  void OnResizedHeight() override;

 private:
  void FitToText();

  CTextLabel* label_;
  int fixed_height_ = 0;  // The least height of a control that fits its text.
};
