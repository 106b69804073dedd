// Every screen is first a tree of items. A node says which widget to make and how it looks; its
// source supplies what the widget shows and hears what the user does. Screens build their trees
// with app/items/templates.h and show them with app/items/navigation.h.
#pragma once

#include <cstdint>
#include <vector>

#include "app/items/properties.h"
#include "platform/ref.h"
#include "toolkit/control/control.h"

enum class ITEM_KIND {
  kText,
  kButton,
  kToggle,
  kOptionList,
  kImage,
  kEditBox,
  kPlainView,  // A view of the screen's size, outside the screen's tree.
  kComboBox,
  kScale,
  kDatePicker,
  kTimePicker,
  kLevelBar,
  kClickableItem,
  kClock,
  kChart,
  kImageButton,
  kSeparator,
  kSpinner,
  kAnimatedImage,
  kCheckBox,
  kDeletableEntry,
  kPage,
  kVerticalList,
  kHorizontalList,
  kTitledPanel,
  kSlidePanel,
  kDragFlow,
  kDragList,
  kTreeNode,
  kCurveEditor,
  kPopupPage,
  kSetupPage,
};

// How much the next ApplyItemDirtyFlags has to redo: a level, not a set of flags. The levels are in
// order and each covers those before it, so a node keeps the highest that it was given.
enum class ITEM_DIRTY : uint8_t {
  kNone,
  kState,
  kText,     // The data.
  kValue,    // The choices or limits, and whether it takes the focus.
  kRebuild,  // The widgets of the whole subtree.
};

// Names a node within its screen. Each screen numbers its own tags, from 1.
using ItemTag = uint32_t;

struct ITEM_NODE;

class ITEM_SOURCE : public ControlItem {
 public:
  // What the widget shows. Without a value the widget keeps what it has.
  virtual BoundValue Data() { return {}; }
  // Its choices or limits. Asked before Data.
  virtual VALUE_SOURCE Values() { return {}; }
  // A parent is asked before its children.
  virtual CONTROL_STATE State() { return CONTROL_STATE::kNormal; }
  virtual bool Focusable() const { return false; }
  // While dormant, the children get no widgets, no refresh and no place in the focus chain.
  virtual bool Dormant() const { return false; }

  // Whether the widget reports to OnEvent, which returns true for an event it has dealt with.
  virtual bool HasHandler() const { return false; }
  virtual bool OnEvent(ItemEvent& /*event*/) { return false; }
  // Once a second for the rows of the form being shown. True when the value may have changed.
  virtual bool OnRefreshTick() { return false; }
  // To the root of a tree that has been brought to the screen.
  virtual void OnShown() {}

  // Null once the tree has been freed, which a handler may do to its own.
  ITEM_NODE* node() const { return node_.get(); }

 private:
  friend struct ITEM_NODE;
  Weak<ITEM_NODE> node_;
};

// A node takes its widget off the screen when it dies, so dropping a tree's last Ref frees it.
struct ITEM_NODE : RefCounted {
  ITEM_NODE(ITEM_KIND kind, Ref<ITEM_SOURCE> source);
  ~ITEM_NODE() override;

  // Null until the widgets are made.
  CView* view() const { return widget_view.get(); }
  CControl* widget() const { return view() != nullptr ? view()->GetControl() : nullptr; }
  // For whoever knows the node's kind.
  template <typename Widget>
  Widget* WidgetAs() const {
    return static_cast<Widget*>(widget());
  }

  // Never lowers the level.
  void MarkDirty(ITEM_DIRTY level) { dirty = std::max(dirty, level); }

  const ITEM_KIND kind;
  const Ref<ITEM_SOURCE> source;
  BOUND_VALUE_TYPE value_type = BOUND_VALUE_TYPE::kNone;  // kNone: the node shows no data.
  ItemTag tag = 0;
  ITEM_DIRTY dirty = ITEM_DIRTY::kValue;
  std::vector<ITEM_PROPERTY> properties;

  ITEM_NODE* parent = nullptr;
  std::vector<Ref<ITEM_NODE>> children;

  // Kept by app/items/widgets.cc.
  Weak<CView> widget_view;
  Ref<CView> plain_view;  // Of kPlainView, which no parent view holds.
  BoundValue shown_data;
  VALUE_SOURCE shown_values;
};

// The child gets its widgets at the next ApplyItemDirtyFlags.
void AppendItemChild(ITEM_NODE& parent, Ref<ITEM_NODE> child);
// Both take the widgets off the screen at once.
void RemoveItemChild(ITEM_NODE& parent, ITEM_NODE& child);
void RemoveItemChildren(ITEM_NODE& parent);
void FreeItemTree(Ref<ITEM_NODE>& tree);

// Depth-first among the descendants; the node itself does not count. Null for none.
ITEM_NODE* FindItemByTag(const ITEM_NODE& node, ItemTag tag);
// The source's node, if that is `tree` or lies below it.
ITEM_NODE* FindItemBySource(const ITEM_SOURCE* source, const ITEM_NODE& tree);

// Adds to the node's properties, for the widget that will be made.
void AttachItemProperties(ITEM_NODE& node, ItemStyle style);
// The same, and a widget that exists changes at once.
void ApplyItemProperties(ITEM_NODE& node, ItemStyle style);
