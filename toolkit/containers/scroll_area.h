// A window on a larger content view, which can be dragged and flung. A vertical one shows a thin
// scroll bar while the content is taller than the window.
#pragma once

#include "toolkit/input/drag.h"
#include "toolkit/view/view.h"

class CScrollArea : public CElement {
 public:
  CScrollArea(CView* parent, DragAxes axes);

  // The view to fill. Its position is the scroll offset, and is 0 or less.
  CView* content() const { return content_; }
  // In the area's coordinates; empty when there is no scroll bar.
  gfx::IRect ThumbRect() const;
  // Before the content is moved by other means.
  void StopFling() { tween_.StopFling(); }

  void OnPointerDown(const PointerInput& input) override;
  void OnPointerUp(const PointerInput& input) override;
  void OnResizedWidth() override { UpdateRange(); }
  void OnResizedHeight() override { UpdateRange(); }
  void Notify(CONTROL_NOTIFY code) override;

 private:
  void UpdateRange();
  void PlaceThumb();
  bool IsPointerOnThumb() const;

  DragAxes axes_;
  CView* content_;
  CView* thumb_;
  CTween tween_;
  bool pressed_ = false;
};
