#include "toolkit/containers/tree_node.h"

#include <algorithm>

#include "graphics/canvas.h"
#include "toolkit/containers/anchor_layout.h"
#include "toolkit/containers/vertical_list.h"
#include "toolkit/elements/text_label.h"
#include "toolkit/images/image_cache.h"
#include "toolkit/screen.h"

namespace {

constexpr int kHeaderHeight = 23;
constexpr int kIndent = 20;
constexpr int kFontSize = 20;
constexpr int kHoverIconMargin = 5;
constexpr gfx::Color kFocusedHeader = 0x55FFFFFF;
constexpr gfx::Color kHoveredHeader = 0x33FFFFFF;

// These two are measured from the header's right end. The click zone is the more generous.
constexpr gfx::IRect kHoverIconBox = {-14, 7, -4, 22};
constexpr gfx::IRect kHoverIconClickZone = {-22, 1, 1, 24};

// The first node that is shown, from `view` on through its siblings.
CTreeNodeContainer* FirstShownNode(const CView* view, Direction direction) {
  while (view != nullptr) {
    auto* node = view->GetOwnerAs<CTreeNodeContainer>();
    if (node != nullptr && view->GetVisible() && view->GetHeight() != 0) return node;
    view = direction == Direction::kForward ? view->GetNextSibling() : view->GetPrevSibling();
  }
  return nullptr;
}

void DrawInHeader(gfx::Canvas& canvas, const gfx::Bitmap& icon, int x) {
  canvas.DrawBitmap(icon, x, kHeaderHeight / 2 - icon.height() / 2);
}

}  // namespace

// Stacks the header's label and the child nodes, all indented.
class CTreeNodeLayout : public CExtentLayout {
 public:
  void SetGrid(const LayoutGrid& grid) { grid_ = grid; }

  void Arrange(CView*) override {
    const int x = grid_.start_x + kIndent;
    int y = grid_.start_y;
    int bottom = y;
    for (CView* child : items()) {
      if (!child->GetVisible()) continue;
      if (child->GetX() != x || child->GetY() != y) child->SetPosition(x, y);
      bottom = y + child->GetHeight();
      y = bottom + grid_.spacing_y;
    }
    SetExtent(bottom + grid_.start_y);
  }

 private:
  LayoutGrid grid_;
};

CTreeNodeContainer::CTreeNodeContainer(CView* parent)
    : CContainer(parent),
      child_area_(ContentView()->AddView()),
      label_(child_area_->Add<CTextLabel>()),
      layout_(child_area_->UseLayout<CTreeNodeLayout>()) {
  SetRuntimeClass(kClass);
  TextStyle& text = label_->EditStyle();
  text.font_size = ScaleY(kFontSize);
  text.multiple_lines = false;
  label_->GetView()->SetForegroundColor(gfx::kWhite);
  label_->GetView()->SetFitWidth(true);
  label_->GetView()->SetHeight(kHeaderHeight);
  layout_->OnExtentChanged([this] { FitToContent(); });
}

void CTreeNodeContainer::ApplyAttributes(AttributeList attributes) {
  CContainer::ApplyAttributes(attributes);
  for (const ITEM_PROPERTY& property : attributes) ApplyAttribute(property);
  ApplyFont(label_);
  layout_->SetGrid(LayoutGrid::Of(style()));
  child_area_->Relayout();
  FitToContent();
}

void CTreeNodeContainer::ApplyAttribute(const ITEM_PROPERTY& property) {
  using enum CONTROL_ATTRIBUTE;
  CView* label = label_->GetView();
  switch (property.id()) {
    case kTextAlign:
      return label->SetHAlign(property.align());
    case kTextCrossAlign:
      return label->SetVAlign(property.align());
    case kFitBoth:
      return label->SetFitBoth(property.flag());
    case kLabelX:
      return label->SetX(property.number());
    case kHasExpander:
      has_expander_ = property.flag();
      break;
    case kExpandedIconId:
      expanded_icon_id_ = property.image_id();
      break;
    case kCollapsedIconId:
      collapsed_icon_id_ = property.image_id();
      break;
    case kNodeHoverIconId:
      hover_icon_id_ = property.image_id();
      break;
    case kNodeHoverIconIdHot:
      hot_hover_icon_id_ = property.image_id();
      break;
    default:
      break;
  }
}

void CTreeNodeContainer::BindData(BoundValue value) {
  if (!value.has_value()) return;
  CContainer::BindData(std::move(value));
  const int room = HeaderRect().width() - label_->GetView()->GetX() + kHoverIconClickZone.left;
  label_->SetTextWithin(room, GetBoundValueText(BoundData(), ValueType()));
}

void CTreeNodeContainer::SetState(CONTROL_STATE state) {
  const LayoutHold hold(GetView()->GetParent());
  CContainer::SetState(state);
  UpdateVisibility();
  SetExpanded(false);
}

void CTreeNodeContainer::SetExpanded(bool expanded) {
  expanded_ = expanded && has_expander_;
  const LayoutHold hold(child_area_);
  for (const CView* child : child_area_->Children()) {
    if (auto* node = child->GetOwnerAs<CTreeNodeContainer>()) node->UpdateVisibility();
  }
  GetView()->Invalidate();
}

void CTreeNodeContainer::UpdateVisibility() {
  const CTreeNodeContainer* parent = ParentNode();
  GetView()->SetVisible(IsEnabled() && (parent == nullptr || parent->expanded_));
}

void CTreeNodeContainer::Activate() {
  if (CanReport()) Report({.kind = ITEM_EVENT_KIND::kActivate, .number = 0});
}

void CTreeNodeContainer::FitToContent() {
  if (GetView()->GetFitHeight()) GetView()->SetHeight(layout_->Extent() + 2 * ContentInsetY());
}

// Every level ends at the same right edge, whatever width the node itself was given.
void CTreeNodeContainer::OnResizedWidth() {
  const CView* parent = GetView()->GetParent();
  if (parent == nullptr) return;
  ContentView()->SetWidth(std::max(parent->GetWidth() - kIndent, 0));
  child_area_->SetWidth(ContentView()->GetWidth());
}

void CTreeNodeContainer::OnResizedHeight() {
  CContainer::OnResizedHeight();
  child_area_->SetHeight(ContentView()->GetHeight());
}

gfx::IRect CTreeNodeContainer::HeaderRect() const {
  return {0, 0, ContentView()->GetWidth(), kHeaderHeight};
}

const gfx::Bitmap* CTreeNodeContainer::Icon(uint16_t id) const {
  return id == 0 ? nullptr : GetImageById({style().images.normal.package, id});
}

gfx::IRect CTreeNodeContainer::GetPaintArea() const {
  const bool has_marks = Focused() || PointerOver() || has_expander_;
  return CContainer::GetPaintArea().Join(has_marks ? HeaderRect() : gfx::IRect{});
}

void CTreeNodeContainer::Paint(gfx::Canvas& canvas) {
  CContainer::Paint(canvas);
  const gfx::IRect header = HeaderRect();
  if (Focused() || PointerOver()) {
    const PerLook<gfx::Color>& tints = style().background_colors;
    gfx::Color tint = Focused() ? tints.focused : tints.hover;
    if (tint == gfx::kTransparent) tint = Focused() ? kFocusedHeader : kHoveredHeader;
    canvas.DrawRect(header, {.color = tint, .anti_alias = false});
  }
  if (PointerOver() && hover_icon_id_ != 0 && hot_hover_icon_id_ != 0) {
    if (const gfx::Bitmap* icon = Icon(pointer_on_icon_ ? hot_hover_icon_id_ : hover_icon_id_)) {
      DrawInHeader(canvas, *icon, header.right - icon->width() - kHoverIconMargin);
    }
  }
  if (!has_expander_) return;
  if (const gfx::Bitmap* icon = Icon(expanded_ ? expanded_icon_id_ : collapsed_icon_id_)) {
    DrawInHeader(canvas, *icon, 0);
  }
}

void CTreeNodeContainer::OnClick(const PointerInput& input) {
  if (input.x <= kIndent) {
    SetExpanded(!expanded_);
  } else if (kHoverIconClickZone.Contains(input.x - HeaderRect().right, input.y)) {
    Activate();
  }
}

void CTreeNodeContainer::OnPointerEnter(const PointerInput& input) {
  if (!IsEnabled()) return;
  const bool on_icon = kHoverIconBox.Contains(input.x - HeaderRect().right, input.y);
  if (std::exchange(pointer_on_icon_, on_icon) == on_icon && PointerOver()) return;
  CContainer::OnPointerEnter(input);
  GetView()->Invalidate();
}

void CTreeNodeContainer::OnPointerLeave(const PointerInput& input) {
  CContainer::OnPointerLeave(input);
  GetView()->Invalidate();
}

bool CTreeNodeContainer::OnKey(KEY_ACTION action) {
  switch (action) {
    case KEY_ACTION::kLeft:
    case KEY_ACTION::kRight:
      if (!has_expander_) return CContainer::OnKey(action);
      SetExpanded(action == KEY_ACTION::kRight);
      return true;
    case KEY_ACTION::kUp:
    case KEY_ACTION::kDown:
      StepFocus(*DirectionOfKey(action));
      return true;
    case KEY_ACTION::kPageUp:
      TurnPage(Direction::kBackward);
      return true;
    case KEY_ACTION::kPageDown:
      TurnPage(Direction::kForward);
      return true;
    case KEY_ACTION::kTab:
      return CContainer::OnKey(action);
    case KEY_ACTION::kSelect:
      Activate();
      return true;
    default:
      return false;
  }
}

void CTreeNodeContainer::OnFocusIn() {
  CContainer::OnFocusIn();
  ScrollHeaderIntoSight();
  GetView()->Invalidate();
  Report({.kind = ITEM_EVENT_KIND::kRowFocus, .number = kFocusGained});
}

void CTreeNodeContainer::OnFocusOut() {
  CContainer::OnFocusOut();
  GetView()->Invalidate();
}

void CTreeNodeContainer::Notify(CONTROL_NOTIFY code) {
  using enum CONTROL_NOTIFY;
  switch (code) {
    case kRestoreOrder:
      return RestoreParentOrder();
    case kUp:
    case kDown:
      return StepFocus(*DirectionOfAction(code));
    case kShowFocus:
    case kTab:
      return PassUp(code);
    case kCollapse:
    case kExpand:
      return ExpandWithTree(code == kExpand);
    case kFocusEntered:
      return RememberFocus();
    default:
      break;
  }
}

CTreeNodeContainer* CTreeNodeContainer::ParentNode() const {
  return GetView()->FindEnclosing<CTreeNodeContainer>();
}

CTreeNodeContainer* CTreeNodeContainer::NextNode() const {
  CTreeNodeContainer* next = FirstShownNode(child_area_->GetFirstChild(), Direction::kForward);
  for (const auto* node = this; node != nullptr && next == nullptr; node = node->ParentNode()) {
    next = FirstShownNode(node->GetView()->GetNextSibling(), Direction::kForward);
  }
  return next;
}

CTreeNodeContainer* CTreeNodeContainer::PreviousNode() const {
  CTreeNodeContainer* previous = FirstShownNode(GetView()->GetPrevSibling(), Direction::kBackward);
  if (previous == nullptr) return ParentNode();
  while (auto* last = FirstShownNode(previous->child_area_->GetLastChild(), Direction::kBackward)) {
    previous = last;
  }
  return previous;
}

CTreeNodeContainer* CTreeNodeContainer::NeighborNode(Direction direction) const {
  return direction == Direction::kForward ? NextNode() : PreviousNode();
}

void CTreeNodeContainer::StepFocus(Direction direction) {
  if (const CTreeNodeContainer* node = NeighborNode(direction)) GiveFocus(node->GetView());
}

// Focuses the first node whose showing scrolls the list by a page, or as far as it can go.
void CTreeNodeContainer::TurnPage(Direction direction) {
  const auto* list = GetView()->FindEnclosing<CVerticalListContainer>();
  if (list == nullptr) return;
  const bool forward = direction == Direction::kForward;
  const gfx::IRect window = list->ContentView()->GetScreenRect();
  const int page = std::min(forward ? list->HiddenBelow() : list->HiddenAbove(), window.height());
  if (page == 0) return;

  const CTreeNodeContainer* node = this;
  while (const CTreeNodeContainer* neighbor = node->NeighborNode(direction)) {
    node = neighbor;
    const int top = node->GetView()->GetScreenY();
    if ((forward ? top + kHeaderHeight - window.bottom : window.top - top) >= page) break;
  }
  GiveFocus(node->GetView());
}

void CTreeNodeContainer::ScrollHeaderIntoSight() {
  auto* list = GetView()->FindEnclosing<CVerticalListContainer>();
  if (list == nullptr) return;
  const gfx::IRect window = list->ContentView()->GetScreenRect();
  const int top = GetView()->GetScreenY();
  const int wanted_top = std::max(std::min(top, window.bottom - kHeaderHeight), window.top);
  if (wanted_top != top) list->ScrollTo(list->GetContentView()->GetY() + wanted_top - top);
}

// The tree's first node takes the focus, as the node that has it may be about to disappear.
void CTreeNodeContainer::ExpandWithTree(bool expanded) {
  const bool is_first = ParentNode() == nullptr && PreviousNode() == nullptr;
  if (is_first && GetView()->GetVisible()) GiveFocus(GetView());
  SetExpanded(expanded);
}
