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
  if (appearance_.visible == visible) return;
  SetAndRecompose(appearance_.visible, visible);
  Invalidate();
  RequestPaintVisit(true);
  arrange_due_ = true;
  SettleLayout();
  if (parent_ != nullptr) parent_->Refit(true);
}

void CView::SetAlpha(uint8_t alpha) { SetAndRecompose(appearance_.alpha, alpha); }
void CView::SetClipChildren(bool clip) { SetAndRecompose(appearance_.clip_children, clip); }
void CView::SetRotation(int degrees) { SetAndRecompose(appearance_.rotation, degrees); }
void CView::SetPivotX(int x) { SetAndRecompose(appearance_.pivot_x, x); }
void CView::SetPivotY(int y) { SetAndRecompose(appearance_.pivot_y, y); }
void CView::SetBorderWidth(int width) { SetAndRecompose(appearance_.border_width, width); }

void CView::SetComposite(bool composite) {
  SetAndRecompose(appearance_.composite, composite);
  paint_.DropComposite();
}

void CView::SetBlurBackdrop(bool blur) {
  appearance_.blur_backdrop = blur;
  GetRenderer().NoteBackdropBlur();
}

uint8_t CView::GetEffectiveAlpha() const {
  int alpha = appearance_.alpha;
  for (const CView* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
    alpha = alpha * ancestor->appearance_.alpha / gfx::kOpaque;
  }
  return static_cast<uint8_t>(alpha);
}

void CView::SetHasContent(bool has_content) {
  SetAndInvalidate(appearance_.has_content, has_content);
}
void CView::SetScale(float scale) { SetAndInvalidate(appearance_.scale, scale); }
void CView::SetBlurStyle(gfx::BlurStyle style) { SetAndInvalidate(appearance_.blur_style, style); }
void CView::SetDrawShadow(bool draw) { SetAndInvalidate(appearance_.draw_shadow, draw); }
void CView::SetDrawBorder(bool draw) { SetAndInvalidate(appearance_.draw_border, draw); }
void CView::SetDrawFill(bool draw) { SetAndInvalidate(appearance_.draw_fill, draw); }

void CView::SetBackgroundColor(gfx::Color color) {
  SetHasContent(true);
  SetAndInvalidate(appearance_.background_color, color);
}

void CView::SetForegroundColor(gfx::Color color) {
  SetHasContent(true);
  SetAndInvalidate(appearance_.foreground_color, color);
}

void CView::SetColorMatrix(const gfx::ColorMatrix* matrix) {
  appearance_.color_matrix =
      matrix != nullptr ? std::make_unique<gfx::ColorMatrix>(*matrix) : nullptr;
  Invalidate();
}

void CView::SetShowImage(bool show) {
  if (show) SetHasContent(true);
  SetAndInvalidate(appearance_.show_image, show);
}

void CView::SetImage(const gfx::Bitmap* image) { SetAndInvalidate(appearance_.image, image); }
void CView::SetImage(const IMAGE_KEY& key) { SetImage(GetImageById(key)); }
void CView::SetImageByName(std::string_view file_name) { SetImage(GetImageByName(file_name)); }

void CView::SetImageFromPixels(const EFI_GUID& key, std::span<const uint8_t> pixels) {
  appearance_.image = GetImageFromPixels(key, pixels, width_, height_);
  Invalidate();
}

void CView::Invalidate() {
  paint_.MarkDirty();
  RequestPaintVisit(false);
  FireEvent(ViewEvent::kMarkedDirty);
}

// Marks the way from the root to this view, which is all that the paint pass then walks.
void CView::RequestPaintVisit(bool whole_subtree) {
  paint_.MarkVisitDue(whole_subtree);
  for (CView* view = parent_; view != nullptr; view = view->parent_)
    view->paint_.MarkVisitDue(false);
  GetRenderer().RequestPaint();
}

void CView::AddDirtyRect() { AddDirtyAreaInParent(SubtreeAreaInParent()); }

// Where an area in the view's coordinates comes to lie in its parent's.
gfx::IRect CView::MapToParent(gfx::IRect area) const {
  if (!appearance_.visible || appearance_.alpha == 0 || area.empty()) return {};
  if (appearance_.rotation != 0) {
    const auto rotation = gfx::Matrix::Rotation(static_cast<float>(appearance_.rotation),
                                                {appearance_.pivot_x, appearance_.pivot_y});
    // One pixel more, for the soft edges.
    area = rotation.MapBounds(area.Outset(1)).RoundOut().Outset(1);
  }
  if (appearance_.clip_children) area = area.Intersect(GetBounds());
  const gfx::IRect rect = RectInParent();
  return area.Offset(rect.left, rect.top);
}

// Holds every pixel that the view and its descendants have drawn.
gfx::IRect CView::SubtreeAreaInParent() const {
  if (!appearance_.visible) return {};
  gfx::IRect area = paint_.painted_area();
  if (appearance_.border_width > 0) area = area.Join(GetBounds().Outset(appearance_.border_width));
  if (appearance_.clip_children && appearance_.rotation == 0 && first_child_ != nullptr) {
    area = GetBounds();
  } else {
    for (const CView* child : Children()) area = area.Join(child->SubtreeAreaInParent());
  }
  return MapToParent(area);
}

void CView::AddDirtyAreaInParent(gfx::IRect area_in_parent) {
  CView* top = this;
  while (top->parent_ != nullptr) {
    top = top->parent_;
    top->InvalidateComposite();
    area_in_parent = top->MapToParent(area_in_parent);
  }
  if (top == GetRenderer().root_view()) GetRenderer().AddDirtyRect(area_in_parent);
}
