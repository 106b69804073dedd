// The first half of every control: a content view inside its own view, a rounded background, and
// the routing of presses to a drag.
#pragma once

#include "graphics/color.h"
#include "toolkit/input/drag.h"
#include "toolkit/view/view.h"

// Painted in this order, as far as the view's DrawShadow, DrawBorder and DrawFill are set.
struct ControlFrame {
  gfx::Color shadow_color = gfx::kBlack;
  gfx::Color border_color = gfx::kTransparent;
  gfx::Color fill_color = gfx::kTransparent;
  int corner_radius = 0;
  int inset = 3;  // From the view's edges; the shadow falls in between.
};

class CControlBase : public CElement {
 public:
  // Where the control's inner views live. It clips them, and is the view less the insets.
  CView* ContentView() const { return content_view_; }
  int ContentInsetX() const { return content_inset_x_; }
  int ContentInsetY() const { return content_inset_y_; }
  void SetContentInsetX(int inset);
  void SetContentInsetY(int inset);

  const ControlFrame& frame() const { return frame_; }
  // These repaint only what really changes.
  void SetBorderColor(gfx::Color color);
  void SetFillColor(gfx::Color color);
  void SetFrameShape(int inset, int corner_radius);

  // The first that is enabled takes a press; with none it bubbles.
  bool MoveEnabled() const { return move_enabled_; }
  bool ResizeEnabled() const { return resize_enabled_; }
  bool FlingEnabled() const { return fling_enabled_; }
  void SetMoveEnabled(bool enabled) { move_enabled_ = enabled; }
  void SetResizeEnabled(bool enabled) { resize_enabled_ = enabled; }
  void SetFlingEnabled(bool enabled) { fling_enabled_ = enabled; }
  CMoveBehavior& Move() { return move_; }
  CResizeBehavior& Resize() { return resize_; }
  CTween& Fling() { return fling_; }

  // The whole view when there is a frame to paint. A control that paints more overrides this too.
  gfx::IRect GetPaintArea() const override;
  void Paint(gfx::Canvas& canvas) override;
  void OnPointerDown(const PointerInput& input) override;
  void OnPointerUp(const PointerInput& input) override;
  // Size the content view.
  void OnResizedWidth() override;
  void OnResizedHeight() override;

 protected:
  explicit CControlBase(CView* parent);

 private:
  CView* content_view_;
  int content_inset_x_ = 0;
  int content_inset_y_ = 0;
  ControlFrame frame_;
  bool move_enabled_ = false;
  bool resize_enabled_ = false;
  bool fling_enabled_ = false;
  CMoveBehavior move_{GetView(), DragAxes::kBoth};
  CResizeBehavior resize_{GetView(), DragAxes::kBoth};
  CTween fling_{GetView(), DragAxes::kBoth};
};
