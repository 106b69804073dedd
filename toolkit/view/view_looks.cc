// CView: what it shows, and which parts of the screen a change makes dirty.
#include "toolkit/images/image_cache.h"
#include "toolkit/render/renderer.h"
#include "toolkit/view/view.h"

// For what the view's own painting depends on.
template <typename T>
void CView::SetAndInvalidate(T& field, T value) {
  if (field == value) return;
  field = value;
  Invalidate();
}

// For what only changes how the painted subtree is put on the screen.
template <typename T>
void CView::SetAndRecompose(T& field, T value) {
  if (field == value) return;
  AddDirtyRect();
  field = value;
  AddDirtyRect();
}

void CView::SetVisible(bool visible) {
  if (visible_ == visible) return;
  SetAndRecompose(visible_, visible);
  Invalidate();
  RequestPaintVisit(true);
  arrange_due_ = true;
  SettleLayout();
  if (parent_ != nullptr) parent_->Refit(true);
}

void CView::SetAlpha(uint8_t alpha) { SetAndRecompose(alpha_, alpha); }
void CView::SetClipChildren(bool clip) { SetAndRecompose(clip_children_, clip); }
void CView::SetRotation(int degrees) { SetAndRecompose(rotation_, degrees); }
void CView::SetPivotX(int x) { SetAndRecompose(pivot_x_, x); }
void CView::SetPivotY(int y) { SetAndRecompose(pivot_y_, y); }
void CView::SetBorderWidth(int width) { SetAndRecompose(border_width_, width); }

void CView::SetComposite(bool composite) {
  SetAndRecompose(composite_, composite);
  composite_bitmap_ = {};
  InvalidateComposite();
}

void CView::SetBlurBackdrop(bool blur) {
  blur_backdrop_ = blur;
  GetRenderer().NoteBackdropBlur();
}

uint8_t CView::GetEffectiveAlpha() const {
  int alpha = alpha_;
  for (const CView* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
    alpha = alpha * ancestor->alpha_ / gfx::kOpaque;
  }
  return static_cast<uint8_t>(alpha);
}

void CView::SetHasContent(bool has_content) { SetAndInvalidate(has_content_, has_content); }
void CView::SetScale(float scale) { SetAndInvalidate(scale_, scale); }
void CView::SetBlurStyle(gfx::BlurStyle style) { SetAndInvalidate(blur_style_, style); }
void CView::SetDrawShadow(bool draw) { SetAndInvalidate(draw_shadow_, draw); }
void CView::SetDrawBorder(bool draw) { SetAndInvalidate(draw_border_, draw); }
void CView::SetDrawFill(bool draw) { SetAndInvalidate(draw_fill_, draw); }

void CView::SetBackgroundColor(gfx::Color color) {
  SetHasContent(true);
  SetAndInvalidate(background_color_, color);
}

void CView::SetForegroundColor(gfx::Color color) {
  SetHasContent(true);
  SetAndInvalidate(foreground_color_, color);
}

void CView::SetColorMatrix(const gfx::ColorMatrix* matrix) {
  color_matrix_ = matrix != nullptr ? std::make_unique<gfx::ColorMatrix>(*matrix) : nullptr;
  Invalidate();
}

void CView::SetShowImage(bool show) {
  if (show) SetHasContent(true);
  SetAndInvalidate(show_image_, show);
}

void CView::SetImage(const gfx::Bitmap* image) { SetAndInvalidate(image_, image); }
void CView::SetImage(const IMAGE_KEY& key) { SetImage(GetImageById(key)); }
void CView::SetImageByName(std::string_view file_name) { SetImage(GetImageByName(file_name)); }

void CView::SetImageFromPixels(const EFI_GUID& key, std::span<const uint8_t> pixels) {
  image_ = GetImageFromPixels(key, pixels, width_, height_);
  Invalidate();
}

void CView::Invalidate() {
  dirty_ = true;
  RequestPaintVisit(false);
  FireEvent(ViewEvent::kMarkedDirty);
}

// Marks the way from the root to this view, which is all that the paint pass then walks.
void CView::RequestPaintVisit(bool whole_subtree) {
  subtree_visit_due_ |= whole_subtree;
  for (CView* view = this; view != nullptr; view = view->parent_) view->visit_due_ = true;
  GetRenderer().RequestPaint();
}

void CView::AddDirtyRect() { AddDirtyArea(SubtreeAreaInParent()); }

// Where an area in the view's coordinates comes to lie in its parent's.
gfx::IRect CView::MapToParent(gfx::IRect area) const {
  if (!visible_ || alpha_ == 0 || area.empty()) return {};
  if (rotation_ != 0) {
    const auto rotation =
        gfx::Matrix::Rotation(static_cast<float>(rotation_), {pivot_x_, pivot_y_});
    // One pixel more, for the soft edges.
    area = rotation.MapBounds(area.Outset(1)).RoundOut().Outset(1);
  }
  if (clip_children_) area = area.Intersect(GetBounds());
  const gfx::IRect rect = RectInParent();
  return area.Offset(rect.left, rect.top);
}

// Holds every pixel that the view and its descendants have drawn.
gfx::IRect CView::SubtreeAreaInParent() const {
  if (!visible_) return {};
  gfx::IRect area = painted_.area;
  if (border_width_ > 0) area = area.Join(GetBounds().Outset(border_width_));
  if (clip_children_ && rotation_ == 0 && first_child_ != nullptr) {
    area = GetBounds();
  } else {
    for (const CView* child : Children()) area = area.Join(child->SubtreeAreaInParent());
  }
  return MapToParent(area);
}

void CView::AddDirtyArea(gfx::IRect area_in_parent) {
  CView* top = this;
  while (top->parent_ != nullptr) {
    top = top->parent_;
    top->InvalidateComposite();
    area_in_parent = top->MapToParent(area_in_parent);
  }
  if (top == GetRenderer().root_view()) GetRenderer().AddDirtyRect(area_in_parent);
}
