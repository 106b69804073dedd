// Every screen is first a tree of items. A node says which widget to make and how it looks; its
// source supplies what the widget shows and hears what the user does. Screens build their trees
// with app/items/templates.h and show them with app/items/navigation.h.
#pragma once

#include <cstdint>
#include <vector>

#include "app/items/properties.h"
#include "platform/ref.h"
#include "toolkit/control/control.h"

enum class ITEM_KIND : uint32_t {
  kText = 1001,
  kButton = 1002,
  kToggle = 1003,
  kOptionList = 1004,
  kImage = 1005,
  kEditBox = 1006,
  kPlainView = 1007,  // A view of the screen's size, outside the screen's tree.
  kComboBox = 1008,
  kScale = 1009,
  kDatePicker = 1010,
  kTimePicker = 1011,
  kLevelBar = 1012,
  kClickableItem = 1013,
  kClock = 1015,
  kChart = 1016,
  kImageButton = 1017,
  kSeparator = 1018,
  kSpinner = 1019,
  kAnimatedImage = 1020,
  kCheckBox = 1021,
  kDeletableEntry = 1022,
  kPage = 2001,
  kVerticalList = 2002,
  kHorizontalList = 2003,
  kTitledPanel = 2004,
  kSlidePanel = 2005,
  kDragFlow = 2006,
  kDragList = 2007,
  kTreeNode = 2008,
  kCurveEditor = 2009,
  kPopupPage = 2010,
  kSetupPage = 2011,
};

// What the next ApplyItemDirtyFlags has to redo. Each level covers those before it.
enum class ITEM_DIRTY : uint8_t {
  kNone = 0,
  kState = 1,
  kText = 2,     // The data.
  kValue = 4,    // The choices or limits, and whether it takes the focus.
  kRebuild = 8,  // The widgets of the whole subtree.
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
