#include "toolkit/render/view_painter.h"

#include "graphics/canvas.h"

namespace {

bool HasSizeOf(const gfx::Bitmap& bitmap, const gfx::IRect& area) {
  return bitmap.width() == area.width() && bitmap.height() == area.height();
}

}  // namespace

void ViewPainter::Visit(CView& view, const gfx::IRect& rect, bool whole_subtree) const {
  ViewPaintState& state = view.GetPaintState();
  state.visit_due_ = false;
  whole_subtree |= std::exchange(state.subtree_visit_due_, false);
  if (!view.GetVisible() || !rect.Overlaps(screen_)) return ReleaseCache(view);

  whole_subtree |= std::exchange(state.culled_, false);
  if (state.dirty_) Repaint(view);
  for (CView* child : view.Children()) {
    if (whole_subtree || child->GetPaintState().visit_due_) {
      Visit(*child, child->RectWithin(rect), whole_subtree);
    }
  }
}

void ViewPainter::ReleaseCache(CView& view) {
  ViewPaintState& state = view.GetPaintState();
  if (std::exchange(state.culled_, true)) return;
  state.painted_ = {};
  state.DropComposite();
  state.dirty_ = true;
  for (CView* child : view.Children()) ReleaseCache(*child);
}

void ViewPainter::Repaint(CView& view) {
  ViewPaintState& state = view.GetPaintState();
  const gfx::IRect old_area = state.painted_.area;
  state.painted_ = Paint(view, std::move(state.painted_.cache));
  state.dirty_ = false;
  const gfx::IRect changed = old_area.Join(state.painted_.area);
  if (changed.empty()) return;
  state.InvalidateComposite();
  view.AddDirtyArea(changed.Outset(view.GetAppearance().border_width));
}

// Most views are a plain colour, a plain image or nothing at all. Those get no cache: composing
// them directly is as fast, and a page of containers then costs no memory.
ViewPaintState::Painted ViewPainter::Paint(CView& view, gfx::Bitmap old_cache) {
  const ViewAppearance& looks = view.GetAppearance();
  if (!looks.has_content) return {};
  const gfx::IRect bounds = view.GetBounds();
  const bool scaled = looks.scale != 1;
  CElement* owner = view.GetOwner();
  gfx::IRect owner_area = owner != nullptr ? owner->GetPaintArea() : gfx::IRect{};
  if (!owner_area.empty()) owner_area = scaled ? bounds : owner_area.Intersect(bounds);

  ViewPaintState::Painted painted;
  painted.fill = looks.background_color;
  painted.image = looks.show_image ? looks.image : nullptr;
  const bool has_fill = gfx::AlphaOf(painted.fill) != 0;
  painted.area = has_fill || painted.image != nullptr ? bounds : owner_area;
  if (painted.area.empty()) return {};

  const bool plain_image =
      painted.image == nullptr || (!has_fill && !scaled && HasSizeOf(*painted.image, bounds));
  if (owner_area.empty() && plain_image && !looks.color_matrix) return painted;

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

void ViewPainter::PaintCache(CView& view, ViewPaintState::Painted& painted,
                             const gfx::IRect& owner_area) {
  const ViewAppearance& looks = view.GetAppearance();
  const bool scaled = looks.scale != 1;
  gfx::Canvas canvas(painted.cache);
  if (looks.keep_cache) {
    canvas.DrawColor(painted.fill);
  } else {
    canvas.Clear(painted.fill);
  }
  canvas.Translate({-painted.area.left, -painted.area.top});
  if (scaled) canvas.Scale(looks.scale, looks.scale);
  if (painted.image != nullptr) canvas.DrawBitmap(*painted.image, view.GetBounds());
  if (!owner_area.empty()) {
    if (!scaled) canvas.ClipRect(owner_area);
    view.GetOwner()->Paint(canvas);
  }
  painted.cache.set_opaque(looks.opaque || gfx::AlphaOf(painted.fill) == gfx::kOpaque ||
                           (painted.image != nullptr && painted.image->opaque() && !scaled));
}
