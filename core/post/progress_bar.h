// The progress bar that a driver may run on the quiet-boot screen.
#pragma once

#include <cstddef>

#include "graphics/geometry.h"

struct ProgressBar {
  gfx::IRect area;
  int increment = 0;
  int filled = 0;
  bool started = false;
  bool logo_ready = false;  // Until then the bar advances unseen.
};
inline ProgressBar PostProgress;

// The width is cut to a whole number of steps, of which there is at least one.
void StartProgressBar(size_t x, size_t y, size_t width, size_t height, size_t steps);
// Advances the bar by one step.
void DrawProgressBar();
