// Binding to a driver that takes over the power-on popups.
#pragma once

#include <cstdint>

#include "platform/protocols/post_ui_override.h"

// Shared with the override, which sees and changes it in place.
struct PowerOnFlagBytes {
  uint8_t override_private[2];
  bool post_graphics_done;  // SetupPostGraphics has run.
  bool keep_logo;           // Set only by the override: the logo stays on the screen and in memory.
};
inline PowerOnFlagBytes PowerOnFlags{};

// The override, with the addresses of the engine's data handed to it; null when there is none.
POST_UI_OVERRIDE_PROTOCOL* BindPostUiOverride();
