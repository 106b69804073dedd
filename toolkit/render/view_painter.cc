#include "toolkit/render/view_painter.h"

#include "graphics/canvas.h"

namespace {

bool HasSizeOf(const gfx::Bitmap& bitmap, const gfx::IRect& area) {
  return bitmap.width() == area.width() && bitmap.height() == area.height();
}

}  // namespace

void ViewPainter::Visit(CView& view, const gfx::IRect& rect, bool whole_subtree) const {
  view.visit_due_ = false;
  whole_subtree |= std::exchange(view.subtree_visit_due_, false);
  if (!view.visible_ || !rect.Overlaps(screen_)) return ReleaseCache(view);

  whole_subtree |= std::exchange(view.culled_, false);
  if (view.dirty_) Repaint(view);
  for (CView* child : view.Children()) {
    if (whole_subtree || child->visit_due_) Visit(*child, child->RectWithin(rect), whole_subtree);
  }
}

void ViewPainter::ReleaseCache(CView& view) {
  if (std::exchange(view.culled_, true)) return;
  view.painted_ = {};
  view.composite_bitmap_ = {};
  view.InvalidateComposite();
  view.dirty_ = true;
  for (CView* child : view.Children()) ReleaseCache(*child);
}

void ViewPainter::Repaint(CView& view) {
  const gfx::IRect old_area = view.painted_.area;
  view.painted_ = Paint(view, std::move(view.painted_.cache));
  view.dirty_ = false;
  const gfx::IRect changed = old_area.Join(view.painted_.area);
  if (changed.empty()) return;
  view.InvalidateComposite();
  view.AddDirtyArea(view.MapToParent(changed.Outset(view.border_width_)));
}

// Most views are a plain colour, a plain image or nothing at all. Those get no cache: composing
// them directly is as fast, and a page of containers then costs no memory.
CView::Painted ViewPainter::Paint(CView& view, gfx::Bitmap old_cache) {
  if (!view.has_content_) return {};
  const gfx::IRect bounds = view.GetBounds();
  const bool scaled = view.scale_ != 1;
  gfx::IRect owner_area = view.owner_ ? view.owner_->GetPaintArea() : gfx::IRect{};
  if (!owner_area.empty()) owner_area = scaled ? bounds : owner_area.Intersect(bounds);

  CView::Painted painted;
  painted.fill = view.background_color_;
  painted.image = view.show_image_ ? view.image_ : nullptr;
  const bool has_fill = gfx::AlphaOf(painted.fill) != 0;
  painted.area = has_fill || painted.image != nullptr ? bounds : owner_area;
  if (painted.area.empty()) return {};

  const bool plain_image =
      painted.image == nullptr || (!has_fill && !scaled && HasSizeOf(*painted.image, bounds));
  if (owner_area.empty() && plain_image && !view.color_matrix_) return painted;

  if (HasSizeOf(old_cache, painted.area)) {
    painted.cache = std::move(old_cache);
  } else {
    old_cache = {};
    painted.cache = gfx::Bitmap::Create(painted.area.width(), painted.area.height());
    if (!painted.cache) return {};
  }
  PaintCache(view, painted, owner_area);
  return painted;
}

void ViewPainter::PaintCache(CView& view, CView::Painted& painted, const gfx::IRect& owner_area) {
  const bool scaled = view.scale_ != 1;
  gfx::Canvas canvas(painted.cache);
  if (view.keep_cache_) {
    canvas.DrawColor(painted.fill);
  } else {
    canvas.Clear(painted.fill);
  }
  canvas.Translate({-painted.area.left, -painted.area.top});
  if (scaled) canvas.Scale(view.scale_, view.scale_);
  if (painted.image != nullptr) canvas.DrawBitmap(*painted.image, view.GetBounds());
  if (!owner_area.empty()) {
    if (!scaled) canvas.ClipRect(owner_area);
    view.owner_->Paint(canvas);
  }
  painted.cache.set_opaque(view.opaque_ || gfx::AlphaOf(painted.fill) == gfx::kOpaque ||
                           (painted.image != nullptr && painted.image->opaque() && !scaled));
}
