// The parts of the text-mode setup's screen that answer the pointer.
#pragma once

#include <span>

#include "forms/text/object.h"

class TuiSetupApp;

struct CLICK_ZONE_ENTRY {
  // All four are inside the zone.
  uint32_t left;
  uint32_t top;
  uint32_t right;
  uint32_t bottom;
  // Gets the row that was hit, counted from the zone's top. May be null.
  void (*handler)(TuiSetupApp& app, const TUI_ACTION& action, size_t line);
};

// Those of the pane layout in use.
std::span<const CLICK_ZONE_ENTRY> ClickZones();

class TuiClickZone : public TuiObject {
 public:
  TuiClickZone(TuiSetupApp& app, const CLICK_ZONE_ENTRY& entry) : app_(app), entry_(entry) {}

  bool OnAction(const TUI_ACTION& action) override;

 private:
  TuiSetupApp& app_;
  const CLICK_ZONE_ENTRY entry_;
};
