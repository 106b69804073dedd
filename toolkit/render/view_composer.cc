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
  if (view.GetPaintState().culled_) return false;
  for (const CView* child : view.Children()) {
    if (BlursBackdrop(*child)) return true;
  }
  return view.GetAppearance().blur_backdrop;
}

bool ViewComposer::Shows(const ViewAppearance& looks, const gfx::IRect& rect) const {
  return looks.visible && looks.alpha != 0 && rect.Overlaps(screen_);
}

CView* ViewComposer::FindCover(CView& view, const gfx::IRect& rect, const gfx::IRect& area) const {
  const ViewAppearance& looks = view.GetAppearance();
  if (!Shows(looks, rect) || looks.alpha != gfx::kOpaque || looks.rotation != 0) return nullptr;
  if (looks.clip_children && !Encloses(rect, area)) return nullptr;
  if (!looks.composite) {
    for (CView* child = view.GetLastChild(); child != nullptr; child = child->GetPrevSibling()) {
      if (CView* cover = FindCover(*child, child->RectWithin(rect), area)) return cover;
    }
  }

  const ViewPaintState::Painted& painted = view.GetPaintState().painted_;
  if (looks.color_matrix || !Encloses(painted.area.Offset(rect.left, rect.top), area)) {
    return nullptr;
  }
  const gfx::Bitmap* bitmap = painted.cache ? &painted.cache : painted.image;
  const bool opaque = bitmap ? bitmap->opaque() : gfx::AlphaOf(painted.fill) == gfx::kOpaque;
  return opaque ? &view : nullptr;
}

CView* ViewComposer::FirstChildToDraw(const CView& view) const {
  if (cover_ == nullptr) return view.GetFirstChild();
  CView* child = cover_;
  while (child->GetParent() != &view) child = child->GetParent();
  return child;
}

void ViewComposer::Draw(CView& view, const gfx::IRect& rect, gfx::IRect area, int parent_alpha) {
  const ViewAppearance& looks = view.GetAppearance();
  if (!Shows(looks, rect)) return;
  if (&view == cover_) cover_ = nullptr;
  if (looks.blur_backdrop && cover_ == nullptr) BoxBlur(canvas_.target());
  if (looks.clip_children) area = area.Intersect(rect);
  if (area.empty()) return;

  std::optional<gfx::ScopedSave> save;
  if (looks.clip_children || looks.rotation != 0) save.emplace(canvas_);
  if (looks.clip_children) canvas_.ClipRect(rect);
  if (looks.rotation != 0) {
    canvas_.Rotate(static_cast<float>(looks.rotation),
                   {rect.left + looks.pivot_x, rect.top + looks.pivot_y});
    area = kEverywhere;
  }

  const auto alpha = static_cast<uint8_t>(looks.alpha * parent_alpha / gfx::kOpaque);
  const ViewPaintState& state = view.GetPaintState();
  if (looks.composite && !state.composite_valid_) RebuildComposite(view, rect);
  if (state.composite_bitmap_) {
    canvas_.DrawBitmap(state.composite_bitmap_, rect.left, rect.top, {.alpha = alpha});
  } else {
    DrawContents(view, rect, area, alpha);
  }
}

void ViewComposer::DrawContents(CView& view, const gfx::IRect& rect, const gfx::IRect& area,
                                uint8_t alpha) {
  if (cover_ == nullptr) DrawPainted(view, rect, area, alpha);
  for (CView* child = FirstChildToDraw(view); child != nullptr; child = child->GetNextSibling()) {
    Draw(*child, child->RectWithin(rect), area, alpha);
  }
}

void ViewComposer::DrawPainted(const CView& view, const gfx::IRect& rect, const gfx::IRect& area,
                               uint8_t alpha) {
  const ViewPaintState::Painted& painted = view.GetPaintState().painted_;
  const gfx::IRect place = painted.area.Offset(rect.left, rect.top);
  if (!place.Overlaps(area)) return;
  if (const gfx::Bitmap* bitmap = painted.cache ? &painted.cache : painted.image) {
    canvas_.DrawBitmap(*bitmap, place.left, place.top,
                       {.alpha = alpha, .color_matrix = view.GetAppearance().color_matrix.get()});
  } else {
    const auto fill_alpha = gfx::MultiplyBytes(gfx::AlphaOf(painted.fill), alpha);
    canvas_.DrawRect(place,
                     {.color = gfx::WithAlpha(painted.fill, static_cast<uint8_t>(fill_alpha))});
  }
}

// Flattened at full strength: the view's alpha applies once, when the bitmap is drawn. Without
// memory for it, the subtree is drawn view by view.
void ViewComposer::RebuildComposite(CView& view, const gfx::IRect& rect) const {
  ViewPaintState& state = view.GetPaintState();
  state.composite_bitmap_ = {};
  gfx::Bitmap flattened = gfx::Bitmap::Create(rect.width(), rect.height());
  if (!flattened) return;
  ViewComposer composer(flattened, screen_);
  composer.canvas_.Translate({-rect.left, -rect.top});
  composer.DrawContents(view, rect, rect, gfx::kOpaque);
  state.composite_bitmap_ = std::move(flattened);
  state.composite_valid_ = true;
}
