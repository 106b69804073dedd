// The image that follows the pointer, above everything else.
#pragma once

#include "toolkit/view/element.h"

enum class PointerShape { kArrow, kHand };

class CPointerSprite : public CElement {
 public:
  explicit CPointerSprite(CView* parent);

  void SetShape(PointerShape shape);
};

// Of the screen's sprite; nothing outside a run.
void SetPointerShape(PointerShape shape);
