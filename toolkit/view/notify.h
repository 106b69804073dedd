// The codes that travel up the view tree, from a view to the elements that own its ancestors.
#pragma once

enum class CONTROL_NOTIFY {
  kRestoreOrder,  // A descendant that had come to the front is done: undo the raising.

  // View actions: keys that the focused control left to its containers, and requests to them.
  kLeft,
  kRight,
  kUp,
  kDown,
  kShowFocus,  // Scroll the focused view into sight.
  kTab,
  kCollapse,
  kExpand,
  kPageUp,
  kPageDown,
  kHome,
  kEnd,

  kFocusEntered,
  kFocusLeft,
  kPointerEntered,
  kPointerLeft,
  kDropDownClosed,
};

// View actions share their channel, CElement::Notify, with the notifications.
using VIEW_ACTION = CONTROL_NOTIFY;
