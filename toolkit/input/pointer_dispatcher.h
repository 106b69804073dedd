// Turns pointer motion and button transitions, in screen pixels, into events of the views under the
// pointer.
#pragma once

#include <optional>

#include "platform/ref.h"
#include "toolkit/view/view.h"

class CPointerDispatcher {
 public:
  // Where hit tests start: the page layer.
  void SetHitTestRoot(CView* root) { root_ = root; }

  void PointerMoved(int x, int y);
  // The pointer rests while what is under it moves, as when the wheel scrolls a list: the hover
  // goes to the view that is there now. Nothing changes during a press.
  void FollowContent(int x, int y);
  void LeftPressed(int x, int y);
  // A click is a release near the press, with no move in between.
  void LeftReleased(int x, int y);
  void RightPressed(int x, int y);
  void RightReleased();
  void AltEvent(int x, int y);

  // Releases the pressed view without a click.
  void CancelPress();
  // Forgets the hovered view.
  void DropCapture() { hovered_ = nullptr; }

 private:
  struct Position {
    int x;
    int y;
  };

  CView* ViewAt(int x, int y) const;
  // Sends the leave to the hovered view unless it is `target`.
  void LeaveUnless(CView* target, int x, int y);

  Weak<CView> root_;
  Weak<CView> pressed_;
  Weak<CView> hovered_;
  std::optional<Position> press_;  // While a release may still be a click.
};

CPointerDispatcher& GetPointerDispatcher();
