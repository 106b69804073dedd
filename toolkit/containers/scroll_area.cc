#include "toolkit/containers/scroll_area.h"

#include <algorithm>

namespace {

constexpr int kThumbWidth = 3;
constexpr int kThumbDistance = 10;  // Of its left edge from the area's right edge.
constexpr int kShortestThumb = 10;

}  // namespace

CScrollArea::CScrollArea(CView* parent, DragAxes axes)
    : CElement(parent),
      axes_(axes),
      content_(GetView()->AddView()),
      thumb_(GetView()->AddView()),
      tween_(GetView(), axes) {
  GetView()->SetClipChildren(true);
  GetView()->SetAcceptsPointer(true);
  thumb_->SetBackgroundColor(gfx::kWhite);
  tween_.SetTarget(content_);
  content_->AddListener(ViewEvent::kYChanged, GetView(), [this] { PlaceThumb(); });
  content_->AddListener(ViewEvent::kSizeChanged, GetView(), [this] { UpdateRange(); });
  UpdateRange();
}

gfx::IRect CScrollArea::ThumbRect() const {
  const int window = GetView()->GetHeight();
  const int whole = content_->GetHeight();
  if (axes_ == DragAxes::kHorizontal || window <= 0 || whole <= window) return {};

  const int length = std::max(window - (whole - window) * window / whole, kShortestThumb);
  const int top = std::min(std::max(-(window * content_->GetY() / whole), 0), window - length);
  return gfx::IRect::FromXywh(GetView()->GetWidth() - kThumbDistance, top, kThumbWidth, length);
}

void CScrollArea::OnPointerDown(const PointerInput&) {
  pressed_ = true;
  tween_.SetScrollBarDrag(IsPointerOnThumb());
  tween_.Press();
}

void CScrollArea::OnPointerUp(const PointerInput& input) {
  // A release also bubbles up from inner areas and dragged children, which keep their presses.
  if (std::exchange(pressed_, false)) tween_.Release();
  CElement::OnPointerUp(input);
}

void CScrollArea::Notify(CONTROL_NOTIFY code) {
  using enum CONTROL_NOTIFY;
  switch (code) {
    case kCollapse:
    case kExpand:
    case kPointerEntered:
    case kPointerLeft:
    case kDropDownClosed:
      break;
    default:
      GetView()->PostAction(code);
  }
}

void CScrollArea::UpdateRange() {
  const DragLimits now = {.x = {.min = GetView()->GetWidth() - content_->GetWidth(), .max = 0},
                          .y = {.min = GetView()->GetHeight() - content_->GetHeight(), .max = 0}};
  const DragLimits before = std::exchange(tween_.limits(), now);
  // When the range shrinks, the content must not stay scrolled past its end.
  if (now.x.min > before.x.min) content_->SetX(now.x.Clamp(content_->GetX()));
  if (now.y.min > before.y.min) content_->SetY(now.y.Clamp(content_->GetY()));
  PlaceThumb();
}

void CScrollArea::PlaceThumb() {
  const gfx::IRect rect = ThumbRect();
  if (rect == thumb_->GetBounds().Offset(thumb_->GetX(), thumb_->GetY())) return;
  thumb_->SetPosition(rect.left, rect.top);
  thumb_->SetSize(rect.width(), rect.height());
}

// The event's own position is of no use here: it is relative to whichever row was hit.
bool CScrollArea::IsPointerOnThumb() const {
  const gfx::IRect area = GetView()->GetScreenRect();
  const CInputManager& input = GetInputManager();
  return ThumbRect()
      .Offset(area.left + 1, area.top + 1)
      .Contains(input.pointer_x(), input.pointer_y());
}
