// The retained node of the screen's tree. A parent owns its children and a view owns its element.
// Every setter takes care of its consequences: the dirty screen area, repainting, alignment, the
// parent's layout and fit, listeners and the owner.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/color.h"
#include "graphics/geometry.h"
#include "graphics/paint.h"
#include "platform/ref.h"
#include "toolkit/callback.h"
#include "toolkit/images/image_key.h"
#include "toolkit/loop/deferred_call.h"
#include "toolkit/view/element.h"
#include "toolkit/view/layout.h"
#include "toolkit/view/view_appearance.h"
#include "toolkit/view/view_paint_state.h"

enum class Align : uint8_t { kStart = 0, kCenter = 1, kEnd = 2, kNone = 3 };

// Events, and also listener masks: a listener runs for every event that shares a bit with its mask.
// The last two are no bits of their own: bringing a view to the front wakes whoever listens for a
// horizontal move or a repaint, and a relayout whoever listens for a vertical move or a repaint.
enum class ViewEvent : uint32_t {
  kXChanged = 1 << 0,
  kYChanged = 1 << 1,
  kMoved = kXChanged | kYChanged,
  kWidthChanged = 1 << 2,
  kHeightChanged = 1 << 3,
  kSizeChanged = kWidthChanged | kHeightChanged,
  kMarkedDirty = 1 << 4,
  kBroughtToFront = kMarkedDirty | kXChanged,
  kRearranged = kMarkedDirty | kYChanged,
};

enum class HitMode { kAnyView, kAcceptsPointer };

class CView : public RefCounted {
 public:
  class ChildRange;
  class LayoutHold;

  // A view without parent, which belongs to whoever made it: MakeRef<CView>().
  CView();
  ~CView() override;

  // The tree. Children are drawn first to last, so the last is on top.

  // Makes an element T(this, arguments...) whose view is the new last child.
  template <typename T, typename... Arguments>
  T* Add(Arguments&&... arguments) {
    T* element = MakeRef<T>(this, std::forward<Arguments>(arguments)...).get();
    AddChild(element->GetView());
    return element;
  }
  // Makes a plain view as the new last child.
  CView* AddView();
  // The child and its subtree die, unless a dispatch is still running in them.
  void RemoveChild(CView* child);
  void RemoveFromParent();
  void RemoveAllChildren();

  CView* GetParent() const { return parent_; }
  CView* GetFirstChild() const { return first_child_; }
  CView* GetLastChild() const { return last_child_; }
  CView* GetNextSibling() const { return next_sibling_; }
  CView* GetPrevSibling() const { return prev_sibling_; }
  // for (CView* child : view->Children()). The loop must not remove or reorder children.
  ChildRange Children() const;
  // True for the view itself, too.
  bool IsWithin(const CView* ancestor) const;
  // This view, or the first match depth-first.
  CView* FindById(int id);

  void MoveChildToTop(CView* child);
  void MoveChildToBottom(CView* child);
  void BringToFront();
  void SendToBack();
  // Links these children last, in this order. The layout does not run.
  void ReorderChildren(std::span<CView* const> children);

  CElement* GetOwner() const { return owner_.get(); }
  // The owner, if it is a control.
  CControl* GetControl() const { return owner_ ? owner_->AsControl() : nullptr; }
  // The owner, if its runtime class is T's.
  template <typename T>
  T* GetOwnerAs() const {
    return owner_ ? owner_->As<T>() : nullptr;
  }
  // The nearest ancestor that has an owner.
  CView* FindOwnedAncestor() const;
  // The nearest ancestor's owner whose runtime class is T's.
  template <typename T>
  T* FindEnclosing() const {
    for (const CView* view = parent_; view != nullptr; view = view->parent_) {
      if (T* owner = view->GetOwnerAs<T>()) return owner;
    }
    return nullptr;
  }

  // Geometry, in pixels. X and Y are relative to the position reference, by default the parent.

  int GetX() const { return x_; }
  int GetY() const { return y_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  void SetX(int x);
  void SetY(int y);
  void SetPosition(int x, int y);
  void SetWidth(int width);
  void SetHeight(int height);
  void SetSize(int width, int height);

  // (0, 0, width, height).
  gfx::IRect GetBounds() const { return {0, 0, width_, height_}; }
  gfx::IRect GetScreenRect() const;
  // The screen rectangle, given the parent's. Cheaper, where the parent's is at hand.
  gfx::IRect RectWithin(const gfx::IRect& parent_rect) const;
  int GetScreenX() const { return GetScreenRect().left; }
  int GetScreenY() const { return GetScreenRect().top; }
  bool IsOnScreen() const;
  bool HitTest(int screen_x, int screen_y) const;
  // The topmost visible view at a screen point, this view itself, or null. Descendants that lie
  // wholly outside this view are passed over.
  CView* ChildAtPoint(int screen_x, int screen_y, HitMode mode);

  CView* GetPositionReference() const;
  // An ancestor, or the parent's content anchor.
  void SetPositionReference(CView* reference);
  // A child that the children added from now on take as their position reference.
  void SetContentAnchor(CView* anchor) { content_anchor_ = anchor; }

  // Alignment within the parent; start and end keep the margin from its edge.
  Align GetHAlign() const { return h_align_; }
  Align GetVAlign() const { return v_align_; }
  void SetHAlign(Align align);
  void SetVAlign(Align align);
  int GetMarginX() const { return margin_x_; }
  int GetMarginY() const { return margin_y_; }
  void SetMarginX(int margin) { margin_x_ = margin; }
  void SetMarginY(int margin) { margin_y_ = margin; }

  // The nearest ancestor that clips its children, else the root.
  CView* GetClipAncestor() const;
  // Moves the view the least way that brings it inside its clip ancestor.
  void RevealInClipParent();
  void SetRevealOnResize(bool reveal) { reveal_on_resize_ = reveal; }

  // Layout and fit. See LayoutHold for changing many children at once.

  CLayout* GetLayout() const { return layout_.get(); }
  // Tells the layout of the children that are already there, and runs it.
  void SetLayout(Ref<CLayout> layout);
  // Makes a layout T(arguments...) and sets it.
  template <typename T, typename... Arguments>
  T* UseLayout(Arguments&&... arguments) {
    const Ref<T> layout = MakeRef<T>(std::forward<Arguments>(arguments)...);
    SetLayout(layout);
    return layout.get();
  }
  // Runs the layout, if there is one, and fires kRearranged.
  void Relayout();
  // With a fit flag set, takes the extent of the visible children and the padding as its size.
  void FitToChildren() { Refit(false); }
  void Refit(bool rearrange);

  bool GetFitBoth() const { return fit_both_; }
  bool GetFitWidth() const { return fit_width_; }
  bool GetFitHeight() const { return fit_height_; }
  void SetFitBoth(bool fit) { fit_both_ = fit; }
  void SetFitWidth(bool fit) { fit_width_ = fit; }
  void SetFitHeight(bool fit) { fit_height_ = fit; }
  void SetPadLeft(int padding) { pad_left_ = padding; }
  void SetPadRight(int padding) { pad_right_ = padding; }
  void SetPadBottom(int padding) { pad_bottom_ = padding; }
  // A move of this view lets the parent refit, but does not run its layout.
  bool GetNoParentRelayout() const { return no_parent_relayout_; }
  void SetNoParentRelayout(bool excluded) { no_parent_relayout_ = excluded; }
  // For layouts: the view is pinned and keeps its position.
  bool GetUserFlag() const { return user_flag_; }
  void SetUserFlag(bool pinned) { user_flag_ = pinned; }

  // Looks. A view shows its background colour, then its image, then what its owner paints.

  bool GetVisible() const { return appearance_.visible; }
  void SetVisible(bool visible);
  uint8_t GetAlpha() const { return appearance_.alpha; }
  void SetAlpha(uint8_t alpha);
  // With the ancestors' alpha multiplied in.
  uint8_t GetEffectiveAlpha() const;
  // 0 is none.
  gfx::Color GetBackgroundColor() const { return appearance_.background_color; }
  void SetBackgroundColor(gfx::Color color);
  // For the owner's text and lines. A new view starts with its parent's.
  gfx::Color GetForegroundColor() const { return appearance_.foreground_color; }
  void SetForegroundColor(gfx::Color color);
  // Children are cut to the view, and cannot be hit outside it.
  bool GetClipChildren() const { return appearance_.clip_children; }
  void SetClipChildren(bool clip);
  // Degrees about the pivot, which is relative to the top left corner. Children turn too.
  int GetRotation() const { return appearance_.rotation; }
  void SetRotation(int degrees);
  int GetPivotX() const { return appearance_.pivot_x; }
  int GetPivotY() const { return appearance_.pivot_y; }
  void SetPivotX(int x);
  void SetPivotY(int y);
  // Applies to the image and to the owner's painting.
  void SetScale(float scale);
  // Null for none.
  void SetColorMatrix(const gfx::ColorMatrix* matrix);
  // Draws the view and its subtree through one flattened bitmap.
  void SetComposite(bool composite);
  // Blurs everything that is drawn before the view.
  void SetBlurBackdrop(bool blur);
  // How far beyond its rectangle a change of the view dirties the screen.
  void SetBorderWidth(int width);

  // What the owner is asked to paint.
  bool GetDrawShadow() const { return appearance_.draw_shadow; }
  bool GetDrawBorder() const { return appearance_.draw_border; }
  bool GetDrawFill() const { return appearance_.draw_fill; }
  void SetDrawShadow(bool draw);
  void SetDrawBorder(bool draw);
  void SetDrawFill(bool draw);
  gfx::BlurStyle GetBlurStyle() const { return appearance_.blur_style; }
  void SetBlurStyle(gfx::BlurStyle style);

  // The image comes from the image cache and is shown, scaled to the view, while ShowImage is set.
  const gfx::Bitmap* GetImage() const { return appearance_.image; }
  void SetImage(const IMAGE_KEY& key);
  void SetImageByName(std::string_view file_name);
  // Opaque Blt pixels of the view's size. The key must belong to this view alone.
  void SetImageFromPixels(const EFI_GUID& key, std::span<const uint8_t> pixels);
  bool GetShowImage() const { return appearance_.show_image; }
  void SetShowImage(bool show);

  // Without content a view only carries children. Elements' views, colours and images turn it on.
  bool GetHasContent() const { return appearance_.has_content; }
  void SetHasContent(bool has_content);
  // A promise that the owner paints every pixel of its area opaquely.
  void SetOpaque(bool opaque) { appearance_.opaque = opaque; }
  // A repaint draws over what the owner painted before.
  void SetKeepCache(bool keep) { appearance_.keep_cache = keep; }

  // Asks for a repaint in the next pass, and fires kMarkedDirty.
  void Invalidate();
  bool IsDirty() const { return paint_.dirty(); }
  // Has the screen composed anew wherever the view or its subtree shows.
  void AddDirtyRect();
  // The same for a part of the view, in its own coordinates.
  void AddDirtyArea(const gfx::IRect& area) { AddDirtyAreaInParent(MapToParent(area)); }
  // Null while the view needs none, or is off the screen.
  const gfx::Bitmap* GetCacheBitmap() const { return paint_.cache(); }

  // For the paint pass and the composer: all of the looks at once, and what they keep.
  const ViewAppearance& GetAppearance() const { return appearance_; }
  ViewPaintState& GetPaintState() { return paint_; }
  const ViewPaintState& GetPaintState() const { return paint_; }

  // Focus and selection.

  int GetId() const { return id_; }
  void SetId(int id) { id_ = id; }
  bool GetAcceptsPointer() const { return accepts_pointer_; }
  void SetAcceptsPointer(bool accepts) { accepts_pointer_ = accepts; }
  bool GetCanFocus() const { return can_focus_; }
  void SetCanFocus(bool can_focus) { can_focus_ = can_focus; }
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Keys for this view go to the one after it in the focus chain.
  bool GetDelegateKeys() const { return delegate_keys_; }
  void SetDelegateKeys(bool delegate) { delegate_keys_ = delegate; }
  // The descendant that last held the focus; null once it has been removed.
  CView* GetActiveChild() const;
  void SetActiveChild(CView* view) { active_child_ = view; }

  // The first visible, enabled and focusable owned view in `start`, in the siblings after (before)
  // it, or within these. `start` may be null.
  static CView* FindFocusableForward(CView* start);
  static CView* FindFocusableBackward(CView* start);

  // With SelectionEnabled, selects the view at the end of the chain of active children.
  void SelectInnermost();
  void SetSelectionEnabled(bool enabled) { selection_enabled_ = enabled; }
  CView* GetSelectedChild() const { return selected_child_.get(); }
  void SetSelectedChild(CView* view) { selected_child_ = view; }
  bool GetSelected() const { return selected_; }
  void SetSelected(bool selected) { selected_ = selected; }

  // The view is its own node of the focus chain, so registering and finding it cost no search.
  class FocusNode {
    friend class CFocusChain;

    CView* older = nullptr;
    CView* newer = nullptr;
    bool registered = false;
    bool enabled = false;
  };
  FocusNode& GetFocusNode() { return focus_node_; }
  const FocusNode& GetFocusNode() const { return focus_node_; }

  // Listeners are posted by an event and run at the end of the loop's pass.

  // A listener that is already there only gets the new mask.
  void AddListener(Ref<CDeferredCall> listener, ViewEvent mask);
  // Makes the listener, which runs for as long as `owner` lives.
  CDeferredCall* AddListener(ViewEvent mask, CView* owner, Callback<void()> run);
  void RemoveListener(const CDeferredCall* listener);
  void FireEvent(ViewEvent event);

  // Calls to the owner. Each keeps the view and its ancestors alive until it returns.

  void NotifyOwner(CONTROL_NOTIFY code);
  // To the owner of the nearest ancestor that has one.
  void PostAction(CONTROL_NOTIFY code);
  // To the owners of this view and of all its descendants.
  void NotifyTree(CONTROL_NOTIFY code);
  // Tell the owner only; SetKeyboardFocus is what moves the focus.
  void Focus();
  void Unfocus();
  bool OnKey(KEY_ACTION action);
  void OnTimer(int argument);
  void OnClick(const PointerInput& input);
  void OnPointerAltPress(const PointerInput& input);
  void OnDrag(const PointerInput& input);
  // Without an owner, these go on to the parent.
  void OnPointerDown(const PointerInput& input);
  void OnPointerUp(const PointerInput& input);
  void OnPointerUpElsewhere(const PointerInput& input);
  void OnPointerEnter(const PointerInput& input);
  void OnPointerLeave(const PointerInput& input);

 private:
  // An element and its view are made as one.
  friend class CElement;

  struct Listener {
    Ref<CDeferredCall> call;
    ViewEvent mask;
  };

  using PointerHandler = void (CElement::*)(const PointerInput&);

  CView* AppendChild();
  void AddChild(CView* child);
  void LinkChild(CView* child, CView* before);
  void UnlinkChild(CView* child);

  void ForgetFocusInSubtree();

  gfx::IRect RectInParent() const;
  CView* ViewAt(const gfx::IRect& rect, const gfx::IRect& range, int screen_x, int screen_y,
                HitMode mode);
  bool MoveTo(int x, int y);
  void Announce(ViewEvent event, void (CElement::*handler)());
  void TellParentOfMove();
  void Resize(int& side, int length, ViewEvent event, void (CElement::*on_resized)());
  void Realign();
  void SettleLayout();
  void FitNow();

  template <typename T>
  void SetAndInvalidate(T& field, T value);
  template <typename T>
  void SetAndRecompose(T& field, T value);
  void SetImage(const gfx::Bitmap* image);
  gfx::IRect MapToParent(gfx::IRect area) const;
  gfx::IRect SubtreeAreaInParent() const;
  void AddDirtyAreaInParent(gfx::IRect area_in_parent);
  void InvalidateComposite() { paint_.InvalidateComposite(); }
  void RequestPaintVisit(bool whole_subtree);

  static CView* FindFocusable(CView* start, CView* CView::*sibling, CView* CView::*child);
  void ShowSelected(bool selected);
  void DeliverPointer(PointerHandler handler, const PointerInput& input);
  void BubblePointer(PointerHandler handler, const PointerInput& input);

  CView* parent_ = nullptr;
  CView* first_child_ = nullptr;
  CView* last_child_ = nullptr;
  CView* next_sibling_ = nullptr;
  CView* prev_sibling_ = nullptr;
  Ref<CView> held_by_parent_;  // To the view itself, for as long as it has a parent.
  Ref<CElement> owner_;
  Ref<CLayout> layout_;
  std::vector<Listener> listeners_;
  Weak<CView> position_reference_;
  Weak<CView> content_anchor_;
  Weak<CView> active_child_;
  Weak<CView> selected_child_;
  FocusNode focus_node_;
  int id_ = 0;

  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
  int margin_x_ = 0;
  int margin_y_ = 0;
  int pad_left_ = 0;
  int pad_right_ = 0;
  int pad_bottom_ = 0;
  Align h_align_ = Align::kNone;
  Align v_align_ = Align::kNone;
  bool fit_both_ = false;
  bool fit_width_ = false;
  bool fit_height_ = false;
  bool reveal_on_resize_ = false;
  bool no_parent_relayout_ = false;
  bool user_flag_ = false;

  int layout_holds_ = 0;
  bool arrange_due_ = false;
  bool fit_due_ = false;
  bool arranging_ = false;

  ViewAppearance appearance_;
  ViewPaintState paint_;

  bool accepts_pointer_ = false;
  bool can_focus_ = false;
  bool enabled_ = false;
  bool delegate_keys_ = false;
  bool selection_enabled_ = false;
  bool selected_ = false;
};

class CView::ChildRange {
 public:
  explicit ChildRange(CView* child) : child_(child) {}

  ChildRange begin() const { return *this; }
  static ChildRange end() { return ChildRange(nullptr); }
  CView* operator*() const { return child_; }
  void operator++() { child_ = child_->next_sibling_; }
  bool operator==(const ChildRange&) const = default;

 private:
  CView* child_;
};

inline CView::ChildRange CView::Children() const { return ChildRange(first_child_); }

// While this lives, the view neither lays out nor fits; it does both once, at the end. Hold a view
// while adding, removing or resizing many of its children, or n rows cost n layout passes.
class CView::LayoutHold {
 public:
  // `view` may be null.
  explicit LayoutHold(CView* view);
  LayoutHold(const LayoutHold&) = delete;
  LayoutHold& operator=(const LayoutHold&) = delete;
  ~LayoutHold();

 private:
  Ref<CView> view_;
};

using LayoutHold = CView::LayoutHold;

// Any handler may remove the tree it was called from. This keeps a view, its ancestors and thereby
// their owners alive meanwhile. Every call that a view makes to its owner holds one.
class ViewPin {
 public:
  // `view` may be null.
  explicit ViewPin(CView* view);

 private:
  std::vector<Ref<CView>> views_;
};
