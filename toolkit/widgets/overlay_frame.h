// The frame around the on-screen keyboard's pixels. Dragging it moves the keyboard.
#pragma once

#include <span>

#include "toolkit/control/control.h"

class COverlayFrameControl : public CControl {
 public:
  explicit COverlayFrameControl(CView* parent);

  // Fits the frame around the service's region and shows these Blt pixels; without any, those that
  // the service gives. Does nothing while the service is not connected.
  void UpdateOverlayFrame(std::span<const uint8_t> pixels = {});
  bool Dragging() const { return dragging_; }

  CView* GetContentView() override { return inner_view_; }

  void OnPointerDown(const PointerInput& input) override;
  void OnPointerUp(const PointerInput& input) override;
  void OnResizedWidth() override;
  void OnResizedHeight() override;

 private:
  void MoveOntoScreen();

  CView* inner_view_;
  int title_height_ = 15;
  bool dragging_ = false;
};
