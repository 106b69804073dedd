#include "app/items/item_tree.h"

#include <span>

#include "app/items/widgets.h"

ITEM_NODE::ITEM_NODE(ITEM_KIND item_kind, Ref<ITEM_SOURCE> item_source)
    : kind(item_kind), source(std::move(item_source)) {
  source->node_ = this;
}

ITEM_NODE::~ITEM_NODE() {
  ReleaseItemWidgets(*this);
  for (const Ref<ITEM_NODE>& child : children) child->parent = nullptr;
}

void AppendItemChild(ITEM_NODE& parent, Ref<ITEM_NODE> child) {
  child->parent = &parent;
  parent.children.push_back(std::move(child));
}

void RemoveItemChild(ITEM_NODE& parent, ITEM_NODE& child) {
  const Ref<ITEM_NODE> keep(&child);
  ReleaseItemWidgets(child);
  child.parent = nullptr;
  std::erase(parent.children, keep);
}

void RemoveItemChildren(ITEM_NODE& parent) {
  const LayoutHold hold(GetItemContentView(parent));
  for (const Ref<ITEM_NODE>& child : std::exchange(parent.children, {})) {
    ReleaseItemWidgets(*child);
    child->parent = nullptr;
  }
}

void FreeItemTree(Ref<ITEM_NODE>& tree) {
  if (tree) ReleaseItemWidgets(*tree);
  tree = nullptr;
}

ITEM_NODE* FindItemByTag(const ITEM_NODE& node, ItemTag tag) {
  for (const Ref<ITEM_NODE>& child : node.children) {
    if (child->tag == tag) return child.get();
    if (ITEM_NODE* found = FindItemByTag(*child, tag)) return found;
  }
  return nullptr;
}

ITEM_NODE* FindItemBySource(const ITEM_SOURCE* source, const ITEM_NODE& tree) {
  ITEM_NODE* const node = source != nullptr ? source->node() : nullptr;
  for (const ITEM_NODE* ancestor = node; ancestor != nullptr; ancestor = ancestor->parent) {
    if (ancestor == &tree) return node;
  }
  return nullptr;
}

void AttachItemProperties(ITEM_NODE& node, ItemStyle style) {
  for (const ITEM_PROPERTY_TEMPLATE& property : style) property.AppendTo(node.properties);
}

void ApplyItemProperties(ITEM_NODE& node, ItemStyle style) {
  std::vector<ITEM_PROPERTY> changes;
  for (const ITEM_PROPERTY_TEMPLATE& property : style) property.AppendTo(changes);
  for (const ITEM_PROPERTY& change : changes) {
    std::erase_if(node.properties,
                  [&](const ITEM_PROPERTY& old) { return old.id() == change.id(); });
    node.properties.push_back(change);
  }
  if (CControl* widget = node.widget()) {
    widget->ApplyAttributes(changes);
    widget->ApplyStateLook();
  }
}
