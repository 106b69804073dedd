// A check box. It only reports kActivate; its page sets the mark. The image attributes are read as:
// normal, unchecked; hover, checked; focused, unchecked and lit; focused-hover, checked and lit.
#pragma once

#include "toolkit/widgets/image.h"

class CCheckBoxControl : public CImageControl {
 public:
  explicit CCheckBoxControl(CView* parent) : CImageControl(parent) {}

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

  void ApplyStateLook() override;
  void Activate() override;

  void OnClick(const PointerInput& input) override;
  bool OnKey(KEY_ACTION action) override { return ActivateOnSelect(action); }

 private:
  bool checked_ = false;
};
