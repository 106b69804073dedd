// Gives the screen and the pointer to something that is booted from setup, and takes them back,
// with the graphics mode and the picture, should it return.
#pragma once

#include "core/screen/graphics_screen.h"

class ScreenHandover {
 public:
  ScreenHandover();
  ScreenHandover(const ScreenHandover&) = delete;
  ScreenHandover& operator=(const ScreenHandover&) = delete;
  ~ScreenHandover();

 private:
  PixelSize resolution_;
};
