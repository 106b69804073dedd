// The base of everything in the text-mode presentation.
#pragma once

#include "forms/text/action_source.h"

class TuiObject {
 public:
  TuiObject() = default;
  TuiObject(const TuiObject&) = delete;
  TuiObject& operator=(const TuiObject&) = delete;
  virtual ~TuiObject() = default;

  // Draws into the screen buffer and marks the rows. The owner flushes.
  virtual void Paint() {}
  // False when the object has no use for the action, so that its owner passes it on.
  virtual bool OnAction(const TUI_ACTION& /*action*/) { return false; }
};
