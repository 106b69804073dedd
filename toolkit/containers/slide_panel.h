// A panel that slides in from the right when the pointer comes to its top right corner, and out
// again, for good, when the pointer leaves it to the left.
#pragma once

#include "toolkit/containers/container.h"

class CStackLayout;

class CSlidePanelContainer : public CContainer {
 public:
  explicit CSlidePanelContainer(CView* parent);

  bool IsOpen() const { return is_open_; }

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return body_view_; }

  void OnPointerEnter(const PointerInput& input) override;
  void OnPointerLeave(const PointerInput&) override { CloseIfLeftBehind(); }
  bool OnKey(KEY_ACTION action) override;
  void OnResizedWidth() override;
  void OnResizedHeight() override;
  void Notify(CONTROL_NOTIFY code) override;

 private:
  void CloseIfLeftBehind();
  void StartSlide(bool open);
  void StepSlide(double progress);
  void EndSlide();

  CView* body_view_;
  CStackLayout* layout_;
  CAnimation slide_animation_;
  int home_x_ = 0;
  bool is_open_ = false;
};
