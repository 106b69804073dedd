// Places children without overlap: a pinned child keeps its place, and every other one, in the
// order they were added, takes the first free place, row by row.
#pragma once

#include <span>

#include "graphics/geometry.h"
#include "toolkit/containers/extent_layout.h"

struct ControlStyle;

// The values of kAnchorMode.
enum class AnchorMode {
  kRow = 0,         // Left, right and Tab go to the panel's container.
  kTabRing = 1,     // All three go round the panel's children.
  kRing = 2,        // Left and right do.
  kRingFromEnd = 3  // As kRing, and the children are packed leftwards from the bottom right corner.
};

// In screen pixels.
struct LayoutGrid {
  int start_x = 0;
  int start_y = 0;
  int spacing_x = 0;
  int spacing_y = 0;

  // From the attributes kLayoutStartX to kLayoutSpacingY.
  static LayoutGrid Of(const ControlStyle& style);
};

class CAnchorLayout : public CExtentLayout {
 public:
  // These count from the view's next Relayout.
  void SetGrid(const LayoutGrid& grid) { grid_ = grid; }
  void SetMode(AnchorMode mode) { mode_ = mode; }
  AnchorMode mode() const { return mode_; }

  void Arrange(CView* view) override;

 private:
  gfx::IRect FindPlace(const CView* view, const CView* child,
                       std::span<const gfx::IRect> taken) const;
  int MeasureExtent() const;

  LayoutGrid grid_;
  AnchorMode mode_ = AnchorMode::kRow;
};
