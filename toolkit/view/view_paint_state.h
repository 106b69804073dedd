// What the paint pass and the composer keep for a view from one frame to the next: the outcome of
// the last repaint, the flattened subtree, and which repaints and visits are due. The view only
// marks things due and reads the outcome; everything else belongs to those two.
#pragma once

#include <utility>

#include "graphics/bitmap.h"
#include "graphics/color.h"
#include "graphics/geometry.h"

class ViewPaintState {
 public:
  // The outcome of the last repaint, which is all that composing reads.
  struct Painted {
    gfx::IRect area;  // In the view's coordinates; empty when nothing shows.
    gfx::Color fill = gfx::kTransparent;
    const gfx::Bitmap* image = nullptr;  // Shown as it is, over the fill.
    gfx::Bitmap cache;                   // In place of both, when there is painting or scaling.
  };

  bool dirty() const { return dirty_; }
  // In the view's coordinates.
  const gfx::IRect& painted_area() const { return painted_.area; }
  // Null while the view needs none, or is off the screen.
  const gfx::Bitmap* cache() const { return painted_.cache ? &painted_.cache : nullptr; }

  // The view repaints in the next pass.
  void MarkDirty() { dirty_ = true; }
  // The next pass looks at this view, and at all of its subtree if that moved.
  void MarkVisitDue(bool whole_subtree) {
    visit_due_ = true;
    subtree_visit_due_ |= whole_subtree;
  }
  // The flattened subtree is rebuilt when it is next drawn.
  void InvalidateComposite() { composite_valid_ = false; }
  void DropComposite() {
    composite_bitmap_ = {};
    composite_valid_ = false;
  }

 private:
  friend class ViewComposer;
  friend class ViewPainter;

  Painted painted_;
  gfx::Bitmap composite_bitmap_;
  bool composite_valid_ = false;
  bool dirty_ = false;
  bool culled_ = false;
  bool visit_due_ = false;          // The next paint pass has work in this subtree,
  bool subtree_visit_due_ = false;  // and must look at all of it, as it moved.
};
