// The paint pass: brings what dirty views show up to date, and takes the bitmaps of views that are
// hidden or off the screen.
#pragma once

#include "graphics/geometry.h"
#include "toolkit/view/view.h"

class ViewPainter {
 public:
  explicit ViewPainter(const gfx::IRect& screen) : screen_(screen) {}

  void PaintIfDirty(CView& root) const { Visit(root, root.GetScreenRect(), false); }

 private:
  void Visit(CView& view, const gfx::IRect& rect, bool whole_subtree) const;
  static void ReleaseCache(CView& view);
  static void Repaint(CView& view);
  static ViewPaintState::Painted Paint(CView& view, gfx::Bitmap old_cache);
  static void PaintCache(CView& view, ViewPaintState::Painted& painted,
                         const gfx::IRect& owner_area);

  gfx::IRect screen_;
};
