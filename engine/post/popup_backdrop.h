// What lies under a power-on popup. The logo and a loader's output are not in the text buffer, so
// the screen is kept both as cells and as pixels.
#pragma once

#include <memory>

#include "core/screen/text_screen.h"
#include "graphics/bitmap.h"
#include "platform/protocols/post_services.h"

class PopupBackdrop {
 public:
  PopupBackdrop();
  PopupBackdrop(const PopupBackdrop&) = delete;
  PopupBackdrop& operator=(const PopupBackdrop&) = delete;
  // Puts the screen back, unless setup or a loader has taken it over in the meantime.
  ~PopupBackdrop();

  // For a popup that stays while others write to the screen: once it has been drawn, only what it
  // covers is put back.
  void ShrinkToPopup();

 private:
  const ENGINE_STATE state_;
  const std::unique_ptr<SCREEN_BUFFER> cells_;
  size_t first_cell_ = 0;
  size_t end_cell_ = kScreenCells;
  const gfx::Bitmap pixels_;
  gfx::IRect pixel_area_;
};
