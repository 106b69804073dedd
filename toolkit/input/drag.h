// Press-drag-release behaviours: moving a view, resizing it, and scrolling it with a fling. They
// are members of an element, which calls them from OnPointerDown and OnPointerUp.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/ref.h"
#include "toolkit/loop/animation.h"
#include "toolkit/loop/input_manager.h"
#include "toolkit/view/view.h"

enum class DragAxes { kHorizontal = 0, kVertical = 1, kBoth = 2 };

struct DragRange {
  std::optional<int> min = std::nullopt;
  std::optional<int> max = std::nullopt;

  // Where the two cross the maximum wins, so content shorter than its viewport stays at 0.
  int Clamp(int value) const;
};

// Of the position relative to the parent or, when resizing, of width and height.
struct DragLimits {
  DragRange x = {};
  DragRange y = {};
};

class DragBehavior : public PointerListener {
 public:
  DragBehavior(const DragBehavior&) = delete;
  DragBehavior& operator=(const DragBehavior&) = delete;

  CView* target() const { return target_view_.get(); }
  void SetTarget(CView* view) { target_view_ = view; }
  DragAxes axes() const { return axes_; }
  void SetAxes(DragAxes axes) { axes_ = axes; }
  DragLimits& limits() { return limits_; }
  bool active() const { return active_; }

  void DropCapture() final { active_ = false; }

 protected:
  DragBehavior(CView* target, DragAxes axes) : target_view_(target), axes_(axes) {}
  ~DragBehavior() { StopFollowing(); }

  void StartFollowing();
  void StopFollowing();
  int press_x() const { return press_x_; }
  int press_y() const { return press_y_; }

 private:
  Weak<CView> target_view_;
  DragAxes axes_;
  DragLimits limits_;
  int press_x_ = 0;
  int press_y_ = 0;
  bool active_ = false;
};

class CMoveBehavior final : public DragBehavior {
 public:
  // Pixels per second.
  struct Velocity {
    double x = 0;
    double y = 0;
  };

  CMoveBehavior(CView* target, DragAxes axes) : DragBehavior(target, axes) {}

  void Begin();
  // Returns the velocity at the release; none after a short or a brief drag.
  Velocity End();
  void PointerMoved(int x, int y) override;
  // Along the axes and within the limits.
  void MoveTarget(int x, int y);

  // The pointer holds a scroll bar's thumb: vertical motion is inverted and scaled.
  void SetScrollBarDrag(bool on_thumb) { scroll_bar_drag_ = on_thumb; }

 private:
  struct PointerSample {
    int x = 0;
    int y = 0;
    uint64_t counter = 0;
  };

  void Sample(int x, int y);

  int grab_x_ = 0;
  int grab_y_ = 0;
  std::array<PointerSample, 6> samples_;  // The ends of the last five moves, the newest last.
  size_t sample_count_ = 0;
  bool scroll_bar_drag_ = false;
};

class CResizeBehavior final : public DragBehavior {
 public:
  CResizeBehavior(CView* target, DragAxes axes) : DragBehavior(target, axes) {}

  void Begin();
  void End() { StopFollowing(); }
  void PointerMoved(int x, int y) override;

 private:
  int start_width_ = 0;
  int start_height_ = 0;
};

// A drag that goes on after the release, slowing down evenly.
class CTween {
 public:
  // `owner` is the view of the element that holds the tween, and the target until SetTarget.
  CTween(CView* owner, DragAxes axes);

  void SetTarget(CView* view) { drag_.SetTarget(view); }
  // For the drag and the fling alike.
  DragLimits& limits() { return drag_.limits(); }
  void SetScrollBarDrag(bool on_thumb) { drag_.SetScrollBarDrag(on_thumb); }

  void Press();
  void Release();
  void StopFling() { fling_animation_.Stop(); }

 private:
  void Step(double progress);

  CMoveBehavior drag_;
  CAnimation fling_animation_;
  int from_x_ = 0;
  int from_y_ = 0;
  int to_x_ = 0;
  int to_y_ = 0;
};
