// Makes the widgets of an item tree and keeps them in step with it. Code that changes what a source
// would answer calls UpdateItems, or marks nodes dirty itself and calls ApplyItemDirtyFlags.
#pragma once

#include "app/items/item_tree.h"

// The widget of the node's kind, as the last child of `parent`. Null for an unknown kind.
CControl* CreateItemWidget(const ITEM_NODE& node, CView* parent);
// Makes the missing widgets of a subtree, with their properties and handlers.
void CreateItemWidgets(ITEM_NODE& node);
// Gives each widget of a subtree its choices, data and state.
void BindItemWidgets(ITEM_NODE& node);
// Takes the subtree's widgets off the screen. The nodes stay.
void ReleaseItemWidgets(ITEM_NODE& node);
// The view that holds the widgets of the node's children; null while there is none.
CView* GetItemContentView(const ITEM_NODE& node);

// Asks every source of the subtree again and marks the nodes whose answers have changed.
void RefreshItemTexts(ITEM_NODE& node);
// Does what the dirty levels of the subtree ask for, and makes the widgets that are missing.
void ApplyItemDirtyFlags(ITEM_NODE& node);
// Both of the above.
void UpdateItems(ITEM_NODE& node);

// Enters the focusable widgets of the subtree in the focus chain, in tree order.
void RegisterFocusableItems(const ITEM_NODE& node);
