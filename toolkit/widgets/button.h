// The push button. Reports kActivate, kFocusIn and kFocusOut, and with kReportPointer also
// kPointerEnter and kPointerLeave; all but kActivate carry their number from widget.h.
#pragma once

#include "toolkit/widgets/face_control.h"

class CButtonControl : public CFaceControl {
 public:
  explicit CButtonControl(CView* parent);

  // Adds a button that is part of another control: it takes no focus, and calls `pressed`.
  static CButtonControl* AddInner(CView* parent, Callback<void()> pressed);

  void SetNormalImage(const ImageSource& image) { SetImage(Look::kNormal, image); }
  void SetHoverImage(const ImageSource& image) { SetImage(Look::kHover, image); }
  void SetFocusImage(const ImageSource& image) { SetImage(Look::kFocused, image); }

  void ApplyAttributes(AttributeList attributes) override;
  void ApplyStateLook() override;
  void Activate() override;

  void OnClick(const PointerInput& input) override;
  bool OnKey(KEY_ACTION action) override { return ActivateOnSelect(action); }
  void OnFocusIn() override;
  void OnFocusOut() override;

 protected:
  void PointerEntered(const PointerInput& input) override;
  void PointerLeft(const PointerInput& input) override;

 private:
  void SetImage(Look look, const ImageSource& image);
  void ReportPointerLeft();

  Callback<void()> pressed_;
  bool activate_on_focus_ = false;
  bool activate_unfocusable_ = false;
  bool report_pointer_ = false;
};
