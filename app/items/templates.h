// Screens are written as nested tables that read like the screen:
//
//   Ref<ITEM_NODE> tree = PopupItem({...}).Holding({
//       TextItem(STR_TITLE, {kTitleText, Box(225, 239, 600, 30)}),
//       TextItem([] { return state->path; }, {kBodyText, Box(225, 279, 600, 20)}).Tag(kPathLine),
//       ButtonItem(STR_OK, Accept, {kPushButton, At(520, 534)}).OnlyIf(can_accept),
//   });
//
// A callback is a function, or a lambda that captures at most three pointers or numbers. An item
// that needs more state than that gets an ITEM_SOURCE of its own.
#pragma once

#include <initializer_list>
#include <string>

#include "app/items/item_tree.h"
#include "platform/uefi/hii.h"

// What an item of a screen shows and does. Every member is optional.
struct ITEM_PARAM {
  EFI_STRING_ID text_id = 0;  // One of the driver's strings; or else one of the next three.
  std::u16string fixed_text;
  Callback<std::u16string()> text;
  Callback<BoundValue()> data;
  Callback<VALUE_SOURCE()> values;
  Callback<std::vector<std::u16string>()> options;  // In place of `values`.
  Callback<CONTROL_STATE()> state;
  EFI_STRING_ID tooltip_id = 0;
  std::optional<bool> focusable;  // By default, the kinds that the user operates are.

  Callback<void()> on_activate;
  Callback<void(const ItemEvent&)> on_value;
  Callback<void()> on_cancel;
  Callback<void()> on_timer;
  Callback<void()> on_shown;
  Callback<void(ItemEvent&)> on_event;
};

// A node while it is being described. It converts to the node.
class ITEM_TEMPLATE {
 public:
  ITEM_TEMPLATE(ITEM_KIND kind, ItemStyle style);
  // With a source of its own. Of the members below, only the first group applies then.
  ITEM_TEMPLATE(ITEM_KIND kind, Ref<ITEM_SOURCE> source, BOUND_VALUE_TYPE type, ItemStyle style);
  // Places a tree that was built before.
  ITEM_TEMPLATE(Ref<ITEM_NODE> node);  // NOLINT(google-explicit-constructor)
  ITEM_TEMPLATE(const ITEM_TEMPLATE& other);
  ~ITEM_TEMPLATE();

  operator Ref<ITEM_NODE>() const { return node_; }  // NOLINT(google-explicit-constructor)

  // Appends the children, first to last, which is also back to front and the order of the focus.
  ITEM_TEMPLATE& Holding(std::initializer_list<ITEM_TEMPLATE> children);
  // Left out of its parent unless `wanted`.
  ITEM_TEMPLATE& OnlyIf(bool wanted);
  ITEM_TEMPLATE& Tag(ItemTag tag);
  ITEM_TEMPLATE& With(ItemStyle style);
  // A property whose value is the address of a record.
  ITEM_TEMPLATE& With(const ITEM_PROPERTY& property);

  // What it shows. The callbacks are asked again by each UpdateItems.
  ITEM_TEMPLATE& Text(EFI_STRING_ID id);
  ITEM_TEMPLATE& Text(std::u16string_view text);
  ITEM_TEMPLATE& Text(Callback<std::u16string()> text);
  ITEM_TEMPLATE& Data(BOUND_VALUE_TYPE type, Callback<BoundValue()> data);
  ITEM_TEMPLATE& Values(Callback<VALUE_SOURCE()> values);
  ITEM_TEMPLATE& Options(Callback<std::vector<std::u16string>()> options);
  ITEM_TEMPLATE& State(Callback<CONTROL_STATE()> state);
  ITEM_TEMPLATE& Tooltip(EFI_STRING_ID id);
  ITEM_TEMPLATE& Focusable(bool focusable);

  // What it does.
  // A click or Enter.
  ITEM_TEMPLATE& OnActivate(Callback<void()> callback);
  // The same with what was chosen, typed or dragged.
  ITEM_TEMPLATE& OnValue(Callback<void(const ItemEvent&)> callback);
  // Escape within the item, or a release outside a list. It goes to the innermost item that asks
  // for it; when none does, it closes the popup.
  ITEM_TEMPLATE& OnCancel(Callback<void()> callback);
  // A root gets it once a second while it is the current tree; any page by its kCloseTicks.
  ITEM_TEMPLATE& OnTimer(Callback<void()> callback);
  // For a root, when it has come to the screen. It may give the focus to an item.
  ITEM_TEMPLATE& OnShown(Callback<void()> callback);
  // Every event, before the others. Setting `handled` keeps a key from the hot keys.
  ITEM_TEMPLATE& OnEvent(Callback<void(ItemEvent&)> callback);

 private:
  template <typename Member, typename Value>
  ITEM_TEMPLATE& SetParam(Member ITEM_PARAM::*member, Value value);

  Ref<ITEM_NODE> node_;
  ITEM_PARAM* param_ = nullptr;  // In the node's source.
  bool wanted_ = true;
};

// The common kinds. A `text` is anything that ITEM_TEMPLATE::Text takes.

ITEM_TEMPLATE PageItem(ItemStyle style);
ITEM_TEMPLATE PanelItem(ItemStyle style);
ITEM_TEMPLATE VerticalListItem(ItemStyle style);
ITEM_TEMPLATE HorizontalListItem(ItemStyle style);
ITEM_TEMPLATE ImageItem(uint16_t image_id, ItemStyle style);
// A plain area of one colour: a band, a rule or a backdrop.
ITEM_TEMPLATE ColorItem(gfx::Color color, ItemStyle style);

template <typename Text>
ITEM_TEMPLATE TextItem(const Text& text, ItemStyle style) {
  return ITEM_TEMPLATE(ITEM_KIND::kText, style).Text(text);
}

template <typename Text>
ITEM_TEMPLATE ButtonItem(const Text& text, Callback<void()> on_activate, ItemStyle style) {
  return ITEM_TEMPLATE(ITEM_KIND::kButton, style).Text(text).OnActivate(on_activate);
}

// A list of texts with the first one highlighted; OnValue hears the index that is chosen.
ITEM_TEMPLATE OptionListItem(Callback<std::vector<std::u16string>()> options, ItemStyle style);

constexpr CONTROL_STATE ShownIf(bool shown) {
  return shown ? CONTROL_STATE::kNormal : CONTROL_STATE::kHidden;
}
constexpr CONTROL_STATE EnabledIf(bool enabled) {
  return enabled ? CONTROL_STATE::kNormal : CONTROL_STATE::kDisabled;
}
