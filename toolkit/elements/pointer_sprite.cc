#include "toolkit/elements/pointer_sprite.h"

#include "generated/images.h"
#include "toolkit/screen.h"

namespace {

constexpr int kSide = 32;

}  // namespace

CPointerSprite::CPointerSprite(CView* parent) : CElement(parent) {
  GetView()->SetSize(kSide, kSide);
  GetView()->SetShowImage(true);
  SetShape(PointerShape::kArrow);
}

void CPointerSprite::SetShape(PointerShape shape) {
  GetView()->SetImage(
      IMAGE_KEY::FromId(shape == PointerShape::kHand ? IMG_POINTER_HAND : IMG_POINTER_ARROW));
}

void SetPointerShape(PointerShape shape) {
  if (const CScreenElement* screen = GetScreenElement()) screen->pointer_sprite()->SetShape(shape);
}
