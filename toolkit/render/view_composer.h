// Composes one rectangle of the screen from what the views have painted.
#pragma once

#include <cstdint>

#include "graphics/canvas.h"
#include "graphics/geometry.h"
#include "toolkit/view/view.h"

class ViewComposer {
 public:
  // Draws `area` of the root's tree anew.
  static void Compose(CView& root, gfx::Bitmap& screen, const gfx::IRect& area);
  // True when a view that shows blurs its backdrop.
  static bool BlursBackdrop(const CView& view);

 private:
  ViewComposer(gfx::Bitmap& target, const gfx::IRect& screen) : canvas_(target), screen_(screen) {}

  bool Shows(const ViewAppearance& looks, const gfx::IRect& rect) const;
  CView* FindCover(CView& view, const gfx::IRect& rect, const gfx::IRect& area) const;
  CView* FirstChildToDraw(const CView& view) const;

  // `rect` is the view's place on the screen; nothing outside `area` needs drawing.
  void Draw(CView& view, const gfx::IRect& rect, gfx::IRect area, int parent_alpha);
  void DrawContents(CView& view, const gfx::IRect& rect, const gfx::IRect& area, uint8_t alpha);
  void DrawPainted(const CView& view, const gfx::IRect& rect, const gfx::IRect& area,
                   uint8_t alpha);
  void RebuildComposite(CView& view, const gfx::IRect& rect) const;

  gfx::Canvas canvas_;
  gfx::IRect screen_;
  // Until the walk reaches it: the topmost view that hides everything drawn before it.
  CView* cover_ = nullptr;
};
