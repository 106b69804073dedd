// The start and the end of a run of the toolkit, and the views that every run has.
#pragma once

#include "platform/uefi/base.h"
#include "platform/uefi/graphics.h"
#include "toolkit/view/view.h"

class CPointerSprite;
class CTooltip;

// Screens are designed at this size and scaled to the display.
inline constexpr int kDesignWidth = 1024;
inline constexpr int kDesignHeight = 768;
inline float DesignScaleX = 1;
inline float DesignScaleY = 1;

// Design pixels to screen pixels, truncating.
inline int ScaleX(int length) {
  return static_cast<int>(static_cast<float>(length) * DesignScaleX);
}
inline int ScaleY(int length) {
  return static_cast<int>(static_cast<float>(length) * DesignScaleY);
}

// Owns the page layer, where events that bubble out of a page end.
class CScreenElement : public CElement {
 public:
  // Fills the root with the page layer, the tooltip and the pointer sprite, bottom to top.
  explicit CScreenElement(CView* root);

  // The parent of every page and popup.
  CView* page_layer() const { return GetView(); }
  CTooltip* tooltip() const { return tooltip_; }
  CPointerSprite* pointer_sprite() const { return pointer_sprite_; }
  int width() const { return GetView()->GetWidth(); }
  int height() const { return GetView()->GetHeight(); }

 private:
  CTooltip* tooltip_;
  CPointerSprite* pointer_sprite_;
};

// Takes the display in its present mode, sets the design scales and builds the screen's views. The
// image package must be loaded by now. The caller adds the fonts (AddUiFont) and the pointing
// device (CInputManager::SetPointerDevice).
EFI_STATUS StartToolkit(EFI_GRAPHICS_OUTPUT_PROTOCOL* display);
// Releases the overlay service, the view tree, the fonts and glyphs and the screen bitmap, and
// forgets focus, capture, timers, animations and the pointing device. The display is left as it is.
void StopToolkit();

// Null outside a run.
CScreenElement* GetScreenElement();
