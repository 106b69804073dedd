// CView: position, size, alignment, layout and hit testing.
#include <algorithm>

#include "toolkit/render/renderer.h"
#include "toolkit/view/view.h"

namespace {

// A layout and a fit can each call for the other. Sound ones agree after two or three rounds; this
// stops those that never do, such as a child aligned to the end of a parent that fits to it.
constexpr int kMaxLayoutRounds = 16;

int AlignedPosition(Align align, int position, int length, int parent_length, int margin) {
  switch (align) {
    case Align::kStart:
      return margin;
    case Align::kCenter:
      return (parent_length - length) / 2;
    case Align::kEnd:
      return parent_length - margin - length;
    default:
      return position;
  }
}

// How far the span [start, end) must move to lie within [low, high). Its start counts first.
int ShiftInto(int start, int end, int low, int high) {
  if (start < low) return low - start;
  return end > high ? high - end : 0;
}

}  // namespace

// Screen positions are not stored, so moving a view costs the same however much it holds.
gfx::IRect CView::GetScreenRect() const {
  return RectWithin(parent_ != nullptr ? parent_->GetScreenRect() : gfx::IRect{});
}

gfx::IRect CView::RectWithin(const gfx::IRect& parent_rect) const {
  const CView* reference = position_reference_.get();
  const gfx::IRect origin = reference != nullptr ? reference->GetScreenRect() : parent_rect;
  return gfx::IRect::FromXywh(origin.left + x_, origin.top + y_, width_, height_);
}

gfx::IRect CView::RectInParent() const {
  if (!position_reference_ || parent_ == nullptr) {
    return gfx::IRect::FromXywh(x_, y_, width_, height_);
  }
  const gfx::IRect parent_rect = parent_->GetScreenRect();
  return RectWithin(parent_rect).Offset(-parent_rect.left, -parent_rect.top);
}

bool CView::IsOnScreen() const { return GetScreenRect().Overlaps(GetRenderer().screen_rect()); }

bool CView::HitTest(int screen_x, int screen_y) const {
  return GetScreenRect().Contains(screen_x, screen_y);
}

CView* CView::ChildAtPoint(int screen_x, int screen_y, HitMode mode) {
  const gfx::IRect rect = GetScreenRect();
  return ViewAt(rect, rect, screen_x, screen_y, mode);
}

// A view that is off the screen is not drawn, nor is its subtree; so the many rows that a list has
// scrolled out of `range` are not entered.
CView* CView::ViewAt(const gfx::IRect& rect, const gfx::IRect& range, int screen_x, int screen_y,
                     HitMode mode) {
  if (!appearance_.visible || !rect.Overlaps(range)) return nullptr;
  const bool hit = rect.Contains(screen_x, screen_y);
  if (appearance_.clip_children && !hit) return nullptr;
  for (CView* child = last_child_; child != nullptr; child = child->prev_sibling_) {
    CView* found = child->ViewAt(child->RectWithin(rect), range, screen_x, screen_y, mode);
    if (found != nullptr && (mode == HitMode::kAnyView || found->accepts_pointer_)) return found;
  }
  return hit ? this : nullptr;
}

CView* CView::GetPositionReference() const {
  return position_reference_ ? position_reference_.get() : parent_;
}

void CView::SetPositionReference(CView* reference) {
  AddDirtyRect();
  position_reference_ = reference != parent_ ? reference : nullptr;
  AddDirtyRect();
  RequestPaintVisit(true);
}

void CView::SetX(int x) {
  const bool moved = MoveTo(x, y_);
  Announce(ViewEvent::kXChanged, &CElement::OnMovedX);
  if (moved) TellParentOfMove();
}

void CView::SetY(int y) {
  const bool moved = MoveTo(x_, y);
  Announce(ViewEvent::kYChanged, &CElement::OnMovedY);
  if (moved) TellParentOfMove();
}

void CView::SetPosition(int x, int y) {
  const bool moved = MoveTo(x, y);
  Announce(ViewEvent::kXChanged, &CElement::OnMovedX);
  Announce(ViewEvent::kYChanged, &CElement::OnMovedY);
  if (moved) TellParentOfMove();
}

bool CView::MoveTo(int x, int y) {
  if (x == x_ && y == y_) return false;
  // An anchor takes its siblings along.
  CView* moving = parent_ != nullptr && parent_->content_anchor_ == this ? parent_ : this;
  moving->AddDirtyRect();
  x_ = x;
  y_ = y;
  if (moving != this) moving->InvalidateComposite();
  moving->AddDirtyRect();
  moving->RequestPaintVisit(true);
  return true;
}

void CView::Announce(ViewEvent event, void (CElement::*handler)()) {
  FireEvent(event);
  if (owner_) (owner_.get()->*handler)();
}

void CView::TellParentOfMove() {
  if (parent_ != nullptr) parent_->Refit(!no_parent_relayout_ && !parent_->arranging_);
}

void CView::SetWidth(int width) {
  Resize(width_, width, ViewEvent::kWidthChanged, &CElement::OnResizedWidth);
}

void CView::SetHeight(int height) {
  Resize(height_, height, ViewEvent::kHeightChanged, &CElement::OnResizedHeight);
}

void CView::SetSize(int width, int height) {
  SetWidth(width);
  SetHeight(height);
}

void CView::Resize(int& side, int length, ViewEvent event, void (CElement::*on_resized)()) {
  const bool changed = side != length;
  if (changed) {
    // The repaint covers the view's own pixels. Its children's change only if it cuts them, or if
    // it comes onto the screen or leaves it.
    const bool cuts_children = appearance_.clip_children || appearance_.composite;
    const bool was_on_screen = IsOnScreen();
    if (cuts_children) AddDirtyRect();
    side = length;
    InvalidateComposite();
    if (cuts_children || was_on_screen != IsOnScreen()) AddDirtyRect();
    Invalidate();
    arrange_due_ = true;
    SettleLayout();
  }
  Realign();
  Announce(event, on_resized);
  if (changed) {
    for (CView* child : Children()) child->Realign();
    if (parent_ != nullptr) parent_->Refit(true);
  }
  if (reveal_on_resize_) RevealInClipParent();
}

void CView::SetHAlign(Align align) {
  h_align_ = align;
  Realign();
}

void CView::SetVAlign(Align align) {
  v_align_ = align;
  Realign();
}

void CView::Realign() {
  if (parent_ == nullptr) return;
  if (h_align_ != Align::kNone) {
    SetX(AlignedPosition(h_align_, x_, width_, parent_->width_, margin_x_));
  }
  if (v_align_ != Align::kNone) {
    SetY(AlignedPosition(v_align_, y_, height_, parent_->height_, margin_y_));
  }
}

CView* CView::GetClipAncestor() const {
  for (CView* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
    if (ancestor->appearance_.clip_children) return ancestor;
  }
  return GetRenderer().root_view();
}

void CView::RevealInClipParent() {
  const CView* ancestor = GetClipAncestor();
  if (ancestor == nullptr) return;
  const gfx::IRect clip = ancestor->GetScreenRect();
  const gfx::IRect rect = GetScreenRect();
  const int dx = ShiftInto(rect.left, rect.right, clip.left, clip.right);
  const int dy = ShiftInto(rect.top, rect.bottom, clip.top, clip.bottom);
  if (dx != 0 || dy != 0) SetPosition(x_ + dx, y_ + dy);
}

void CView::SetLayout(Ref<CLayout> layout) {
  const LayoutHold hold(this);
  if (layout && layout != layout_) {
    layout_ = std::move(layout);
    for (CView* child : Children()) layout_->AddChild(this, child);
  }
  arrange_due_ = true;
}

void CView::Relayout() {
  arrange_due_ = true;
  SettleLayout();
  FireEvent(ViewEvent::kRearranged);
}

void CView::Refit(bool rearrange) {
  fit_due_ = true;
  if (rearrange) {
    Relayout();
  } else {
    SettleLayout();
  }
}

// The setters that a layout or a fit calls come back here. They only note what is due, so a pass
// over n children costs n steps and no stack.
void CView::SettleLayout() {
  if (layout_holds_ > 0) return;
  ++layout_holds_;
  for (int round = 0; round < kMaxLayoutRounds && (arrange_due_ || fit_due_); ++round) {
    if (std::exchange(arrange_due_, false) && layout_) {
      arranging_ = true;
      layout_->Arrange(this);
      arranging_ = false;
    }
    if (std::exchange(fit_due_, false)) FitNow();
  }
  arrange_due_ = fit_due_ = false;
  --layout_holds_;
}

void CView::FitNow() {
  if (!fit_both_ && !fit_width_ && !fit_height_) return;
  int width = 0;
  int height = 0;
  for (const CView* child : Children()) {
    if (!child->appearance_.visible) continue;
    width = std::max(width, pad_left_ + child->x_ + child->width_ + pad_right_);
    height = std::max(height, child->y_ + child->height_ + pad_bottom_);
  }
  if ((fit_both_ || fit_width_) && width != width_) SetWidth(width);
  if ((fit_both_ || fit_height_) && height != height_) SetHeight(height);
}

CView::LayoutHold::LayoutHold(CView* view) : view_(view) {
  if (view_) ++view_->layout_holds_;
}

CView::LayoutHold::~LayoutHold() {
  if (!view_) return;
  --view_->layout_holds_;
  // Listeners may have run during the hold, before there was anything new to see.
  if (view_->arrange_due_) {
    view_->Relayout();
  } else {
    view_->SettleLayout();
  }
}
