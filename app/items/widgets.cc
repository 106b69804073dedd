#include "app/items/widgets.h"

#include "app/items/events.h"
#include "toolkit/screen.h"

namespace {

// Goes by index, because a visit may run a handler that changes the children.
template <typename Visit>
void ForEachActiveChild(const ITEM_NODE& node, Visit visit) {
  if (node.children.empty() || node.source->Dormant()) return;
  const LayoutHold hold(GetItemContentView(node));
  for (size_t i = 0; i < node.children.size(); ++i) {
    const Ref<ITEM_NODE> child = node.children[i];
    visit(*child);
  }
}

void AttachItemWidget(const ITEM_NODE& node, CControl& widget) {
  widget.SetItem(node.source.get());
  widget.ApplyAttributes(node.properties);
  widget.ApplyStateLook();
  // A root hears the keys that nothing else wants.
  if (node.source->HasHandler() || node.parent == nullptr) widget.SetItemCallback(&OnItemEvent);
}

void CreateOwnWidget(ITEM_NODE& node) {
  if (node.kind == ITEM_KIND::kPlainView) {
    node.plain_view = MakeRef<CView>();
    node.plain_view->SetSize(GetScreenElement()->width(), GetScreenElement()->height());
    node.widget_view = node.plain_view;
    return;
  }
  CView* parent =
      node.parent != nullptr ? GetItemContentView(*node.parent) : GetScreenElement()->page_layer();
  if (parent == nullptr) return;
  if (CControl* widget = CreateItemWidget(node, parent)) {
    node.widget_view = widget->GetView();
    AttachItemWidget(node, *widget);
  }
}

void ForgetWidgets(ITEM_NODE& node) {
  node.widget_view = nullptr;
  node.plain_view = nullptr;
  for (const Ref<ITEM_NODE>& child : node.children) ForgetWidgets(*child);
}

void SyncItemState(const ITEM_NODE& node, CControl& widget) {
  widget.SetState(node.source->State());
  widget.RefreshFocusable();
}

void SyncItemText(ITEM_NODE& node, CControl& widget) {
  if (node.value_type == BOUND_VALUE_TYPE::kNone) return;
  BoundValue data = node.source->Data();
  if (!data.has_value()) return;
  node.shown_data = data;
  widget.SetValueType(node.value_type);
  widget.BindData(std::move(data));
}

void SyncItemValue(ITEM_NODE& node, CControl& widget) {
  node.shown_values = node.source->Values();
  if (!std::holds_alternative<std::monostate>(node.shown_values)) {
    widget.SetBoundValueSource(node.shown_values);
  }
}

void SyncItemFocusable(const ITEM_NODE& node, CControl& widget) {
  widget.SetViewFocusable(node.source->Focusable());
}

void SyncItem(ITEM_NODE& node, ITEM_DIRTY level) {
  node.dirty = ITEM_DIRTY::kNone;
  const Ref<CControl> widget = node.widget();
  if (!widget) return;
  const ViewPin pin(node.view());
  if (level >= ITEM_DIRTY::kValue) SyncItemValue(node, *widget);
  if (level >= ITEM_DIRTY::kText) SyncItemText(node, *widget);
  if (level >= ITEM_DIRTY::kValue) SyncItemFocusable(node, *widget);
  if (level >= ITEM_DIRTY::kState) SyncItemState(node, *widget);
}

ITEM_DIRTY FindChange(const ITEM_NODE& node, const CControl& widget) {
  const CONTROL_STATE state = node.source->State();
  const ITEM_DIRTY by_state = state != widget.GetState() ? ITEM_DIRTY::kState : ITEM_DIRTY::kNone;
  if (node.value_type == BOUND_VALUE_TYPE::kNone || state == CONTROL_STATE::kHidden) {
    return by_state;
  }
  if (node.source->Values() != node.shown_values) return ITEM_DIRTY::kValue;
  const BoundValue data = node.source->Data();
  return data.has_value() && data != node.shown_data ? ITEM_DIRTY::kText : by_state;
}

}  // namespace

CView* GetItemContentView(const ITEM_NODE& node) {
  return node.widget() != nullptr ? node.widget()->GetContentView() : node.view();
}

void CreateItemWidgets(ITEM_NODE& node) {
  if (node.view() == nullptr) CreateOwnWidget(node);
  if (node.view() != nullptr) ForEachActiveChild(node, CreateItemWidgets);
}

void BindItemWidgets(ITEM_NODE& node) {
  SyncItem(node, ITEM_DIRTY::kValue);
  ForEachActiveChild(node, BindItemWidgets);
}

void ReleaseItemWidgets(ITEM_NODE& node) {
  const Ref<CView> view = node.view();
  if (!view) return;
  ForgetWidgets(node);
  view->RemoveFromParent();
}

void RefreshItemTexts(ITEM_NODE& node) {
  if (node.view() == nullptr) return;
  if (const CControl* widget = node.widget()) node.MarkDirty(FindChange(node, *widget));
  ForEachActiveChild(node, RefreshItemTexts);
}

void ApplyItemDirtyFlags(ITEM_NODE& node) {
  const Ref<ITEM_NODE> keep(&node);
  if (node.dirty == ITEM_DIRTY::kRebuild) ReleaseItemWidgets(node);
  if (node.view() == nullptr) {
    CreateItemWidgets(node);
    BindItemWidgets(node);
    return;
  }
  if (node.dirty != ITEM_DIRTY::kNone) SyncItem(node, node.dirty);
  ForEachActiveChild(node, ApplyItemDirtyFlags);
}

void UpdateItems(ITEM_NODE& node) {
  const Ref<ITEM_NODE> keep(&node);
  RefreshItemTexts(node);
  ApplyItemDirtyFlags(node);
}

void RegisterFocusableItems(const ITEM_NODE& node) {
  if (CControl* widget = node.widget()) widget->RefreshFocusable();
  ForEachActiveChild(node, RegisterFocusableItems);
}
