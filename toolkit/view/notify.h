// The codes that travel up the view tree, from a view to the elements that own its ancestors.
#pragma once

#include <cstdint>

enum class CONTROL_NOTIFY : uint32_t {
  kRestoreOrder = 3,  // A descendant that had come to the front is done: undo the raising.

  // View actions: keys that the focused control left to its containers, and requests to them.
  kLeft = 0x9006,
  kRight = 0x9007,
  kUp = 0x9008,
  kDown = 0x9009,
  kShowFocus = 0x900C,  // Scroll the focused view into sight.
  kTab = 0x900D,
  kCollapse = 0x900E,
  kExpand = 0x900F,
  kPageUp = 0x9010,
  kPageDown = 0x9011,
  kHome = 0x9012,
  kEnd = 0x9013,

  kFocusEntered = 65537,
  kFocusLeft = 65538,
  kPointerEntered = 65539,
  kPointerLeft = 65540,
  kDropDownClosed = 65545,
};

// View actions share their channel, CElement::Notify, with the notifications.
using VIEW_ACTION = CONTROL_NOTIFY;
