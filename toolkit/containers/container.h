// The base of the controls that hold others and move the focus among them.
#pragma once

#include "toolkit/control/control.h"

enum class Direction { kBackward, kForward };

// Left and up are backward; right and down are forward.
std::optional<Direction> DirectionOfKey(KEY_ACTION key);
std::optional<Direction> DirectionOfAction(VIEW_ACTION action);

// The focus chain's first enabled view for Home and its last for End; null for other keys.
CView* ChainEndOfKey(KEY_ACTION key);

// The edge of `viewport` that `item` reaches beyond, the start before the end.
std::optional<ScrollEdge> EdgePassed(const CView* item, const CView* viewport, Orientation axis);

class CContainer : public CControl {
 protected:
  explicit CContainer(CView* parent) : CControl(parent) {}

  // The focusable view that a search in this direction meets first.
  CView* FindFirstFocusable(Direction direction);
  // The one beside the child that last had the focus; before any had it, the first.
  CView* FindNeighbor(Direction direction);
  // As FindNeighbor, but going on from the other end.
  CView* FindNeighborInRing(Direction direction);
  // False for null.
  static bool GiveFocus(CView* view);

  // The answer to kFocusEntered of a container that can show a selection.
  void RememberAndSelectFocus();
  // The answer to kRestoreOrder.
  void RestoreParentOrder();
  void PassUp(CONTROL_NOTIFY code) { GetView()->PostAction(code); }

  // Scrolls `content` when `item` reaches beyond the container's content view.
  void ScrollIntoSight(CView* content, const CView* item, Orientation axis);
  // The spacing of stacked children, in screen pixels.
  int StackSpacing(Orientation axis) const;
  int StackStart(Orientation axis) const;
};
