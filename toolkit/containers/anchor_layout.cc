#include "toolkit/containers/anchor_layout.h"

#include <algorithm>
#include <vector>

#include "toolkit/control/control_style.h"
#include "toolkit/screen.h"

namespace {

// For packing from the end.
constexpr int kEndMargin = 10;
constexpr int kEndGap = 15;

gfx::IRect RectInParent(const CView* view) {
  return view->GetBounds().Offset(view->GetX(), view->GetY());
}

}  // namespace

LayoutGrid LayoutGrid::Of(const ControlStyle& style) {
  // A negative gap would let the search for a free place stand still.
  return {.start_x = ScaleX(style.layout_start_x),
          .start_y = ScaleY(style.layout_start_y),
          .spacing_x = std::max(ScaleX(style.layout_spacing_x), 0),
          .spacing_y = std::max(ScaleY(style.layout_spacing_y), 0)};
}

void CAnchorLayout::Arrange(CView* view) {
  std::vector<CView*> children = items();
  if (mode_ == AnchorMode::kRingFromEnd) std::ranges::reverse(children);

  std::vector<gfx::IRect> taken;
  taken.reserve(children.size());
  for (const CView* child : children) {
    if (child->GetUserFlag()) taken.push_back(RectInParent(child));
  }
  for (CView* child : children) {
    if (child->GetUserFlag()) continue;
    const gfx::IRect place = FindPlace(view, child, taken);
    if (place != RectInParent(child)) child->SetPosition(place.left, place.top);
    taken.push_back(place);
  }
  SetExtent(MeasureExtent());
}

gfx::IRect CAnchorLayout::FindPlace(const CView* view, const CView* child,
                                    std::span<const gfx::IRect> taken) const {
  const bool from_end = mode_ == AnchorMode::kRingFromEnd;
  const int width = child->GetWidth();
  int x = from_end ? view->GetWidth() - kEndMargin - width : grid_.start_x;
  int y = from_end ? view->GetHeight() - child->GetHeight() : grid_.start_y;
  while (true) {
    const gfx::IRect place = child->GetBounds().Offset(x, y);
    const auto obstacle =
        std::ranges::find_if(taken, [&](const gfx::IRect& rect) { return rect.Overlaps(place); });
    if (obstacle == taken.end()) return place;

    x = from_end ? obstacle->left - width - kEndGap : obstacle->right + grid_.spacing_x;
    if (from_end ? x < 0 : x + width > view->GetWidth()) {
      x = grid_.start_x;
      y = obstacle->bottom + grid_.spacing_y;
    }
  }
}

// Only the children before the first hidden one count.
int CAnchorLayout::MeasureExtent() const {
  if (items().empty()) return 0;
  int top = items().front()->GetY();
  int bottom = top;
  for (const CView* child : items()) {
    if (!child->GetVisible()) break;
    top = std::min(top, child->GetY());
    bottom = std::max(bottom, child->GetY() + child->GetHeight());
  }
  return top == bottom ? 0 : bottom - top + 2 * grid_.start_y;
}
