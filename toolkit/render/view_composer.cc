#include "toolkit/render/view_composer.h"

#include "toolkit/render/box_blur.h"

namespace {

// Under a rotation a view's rectangle says nothing about where its pixels land.
constexpr gfx::IRect kEverywhere = gfx::IRect{}.Outset(1 << 28);

bool Encloses(const gfx::IRect& outer, const gfx::IRect& inner) {
  return outer.Intersect(inner) == inner;
}

}  // namespace

// Pages that were shown earlier stay in the tree beneath the present one. Starting at the cover
// keeps them from costing anything.
void ViewComposer::Compose(CView& root, gfx::Bitmap& screen, const gfx::IRect& area) {
  ViewComposer composer(screen, screen.bounds());
  const gfx::IRect rect = root.GetScreenRect();
  composer.canvas_.ClipRect(area);
  composer.cover_ = composer.FindCover(root, rect, area);
  if (composer.cover_ == nullptr) composer.canvas_.Clear(gfx::kBlack);
  composer.Draw(root, rect, area, gfx::kOpaque);
}

bool ViewComposer::BlursBackdrop(const CView& view) {
  if (view.culled_) return false;
  for (const CView* child : view.Children()) {
    if (BlursBackdrop(*child)) return true;
  }
  return view.blur_backdrop_;
}

bool ViewComposer::Shows(const CView& view, const gfx::IRect& rect) const {
  return view.visible_ && view.alpha_ != 0 && rect.Overlaps(screen_);
}

CView* ViewComposer::FindCover(CView& view, const gfx::IRect& rect, const gfx::IRect& area) const {
  if (!Shows(view, rect) || view.alpha_ != gfx::kOpaque || view.rotation_ != 0) return nullptr;
  if (view.clip_children_ && !Encloses(rect, area)) return nullptr;
  if (!view.composite_) {
    for (CView* child = view.last_child_; child != nullptr; child = child->prev_sibling_) {
      if (CView* cover = FindCover(*child, child->RectWithin(rect), area)) return cover;
    }
  }

  const CView::Painted& painted = view.painted_;
  if (view.color_matrix_ || !Encloses(painted.area.Offset(rect.left, rect.top), area)) {
    return nullptr;
  }
  const gfx::Bitmap* bitmap = painted.cache ? &painted.cache : painted.image;
  const bool opaque = bitmap ? bitmap->opaque() : gfx::AlphaOf(painted.fill) == gfx::kOpaque;
  return opaque ? &view : nullptr;
}

CView* ViewComposer::FirstChildToDraw(const CView& view) const {
  if (cover_ == nullptr) return view.first_child_;
  CView* child = cover_;
  while (child->parent_ != &view) child = child->parent_;
  return child;
}

void ViewComposer::Draw(CView& view, const gfx::IRect& rect, gfx::IRect area, int parent_alpha) {
  if (!Shows(view, rect)) return;
  if (&view == cover_) cover_ = nullptr;
  if (view.blur_backdrop_ && cover_ == nullptr) BoxBlur(canvas_.target());
  if (view.clip_children_) area = area.Intersect(rect);
  if (area.empty()) return;

  std::optional<gfx::ScopedSave> save;
  if (view.clip_children_ || view.rotation_ != 0) save.emplace(canvas_);
  if (view.clip_children_) canvas_.ClipRect(rect);
  if (view.rotation_ != 0) {
    canvas_.Rotate(static_cast<float>(view.rotation_),
                   {rect.left + view.pivot_x_, rect.top + view.pivot_y_});
    area = kEverywhere;
  }

  const auto alpha = static_cast<uint8_t>(view.alpha_ * parent_alpha / gfx::kOpaque);
  if (view.composite_ && !view.composite_valid_) RebuildComposite(view, rect);
  if (view.composite_bitmap_) {
    canvas_.DrawBitmap(view.composite_bitmap_, rect.left, rect.top, {.alpha = alpha});
  } else {
    DrawContents(view, rect, area, alpha);
  }
}

void ViewComposer::DrawContents(CView& view, const gfx::IRect& rect, const gfx::IRect& area,
                                uint8_t alpha) {
  if (cover_ == nullptr) DrawPainted(view, rect, area, alpha);
  for (CView* child = FirstChildToDraw(view); child != nullptr; child = child->next_sibling_) {
    Draw(*child, child->RectWithin(rect), area, alpha);
  }
}

void ViewComposer::DrawPainted(const CView& view, const gfx::IRect& rect, const gfx::IRect& area,
                               uint8_t alpha) {
  const CView::Painted& painted = view.painted_;
  const gfx::IRect place = painted.area.Offset(rect.left, rect.top);
  if (!place.Overlaps(area)) return;
  if (const gfx::Bitmap* bitmap = painted.cache ? &painted.cache : painted.image) {
    canvas_.DrawBitmap(*bitmap, place.left, place.top,
                       {.alpha = alpha, .color_matrix = view.color_matrix_.get()});
  } else {
    const auto fill_alpha = gfx::MultiplyBytes(gfx::AlphaOf(painted.fill), alpha);
    canvas_.DrawRect(place,
                     {.color = gfx::WithAlpha(painted.fill, static_cast<uint8_t>(fill_alpha))});
  }
}

// Flattened at full strength: the view's alpha applies once, when the bitmap is drawn. Without
// memory for it, the subtree is drawn view by view.
void ViewComposer::RebuildComposite(CView& view, const gfx::IRect& rect) const {
  view.composite_bitmap_ = {};
  gfx::Bitmap flattened = gfx::Bitmap::Create(rect.width(), rect.height());
  if (!flattened) return;
  ViewComposer composer(flattened, screen_);
  composer.canvas_.Translate({-rect.left, -rect.top});
  composer.DrawContents(view, rect, rect, gfx::kOpaque);
  view.composite_bitmap_ = std::move(flattened);
  view.composite_valid_ = true;
}
