// A group of controls, such as a question's prompt and value, placed by a CAnchorLayout over a band
// that lights up with the focus and the pointer. With kFitHeight it is as high as its content.
// Reports kRowFocus: without a number when the focus enters, with kFocusLeft when it leaves.
#pragma once

#include "toolkit/containers/anchor_layout.h"
#include "toolkit/containers/container.h"

class CTitledPanelContainer : public CContainer {
 public:
  static constexpr uint64_t kFocusLeft = 3;

  explicit CTitledPanelContainer(CView* parent);

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return body_view_; }
  void ApplyStateLook() override;

  void OnPointerEnter(const PointerInput& input) override;
  void OnPointerLeave(const PointerInput& input) override;
  void OnResizedWidth() override;
  void OnResizedHeight() override;
  void Notify(CONTROL_NOTIFY code) override;

 private:
  void FitToContent();
  bool KeepsInside(VIEW_ACTION action) const;
  void ShowFocus(bool shown);
  void ShowPointer(bool inside);

  CView* highlight_view_;
  CView* body_view_;
  CAnchorLayout* layout_;
  bool pointer_inside_ = false;
  bool focus_shown_ = false;
};
