// A horizontal rule through the middle of the control, in its text colour or else white.
#pragma once

#include "toolkit/control/control.h"

class CLineElement;

class CSeparatorControl : public CControl {
 public:
  explicit CSeparatorControl(CView* parent);

  void ApplyAttributes(AttributeList attributes) override;

  void OnResizedWidth() override;
  void OnResizedHeight() override;

 private:
  CLineElement* line_;
};
