// The words in which a screen describes where its items are and how they look. Lengths are pixels
// of the 1024 x 768 design; they are scaled to the display when they are attached to a node.
//
//   constexpr ITEM_PROPERTY_TEMPLATE kWarning[] = {kBodyText, TextColor(theme::kAccent)};
//   TextItem(STR_NOTE, {kWarning, Box(20, 40, 300, 24)})
#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "toolkit/control/attributes.h"

// A few attributes that belong together, or a whole named style. Later ones win.
class ITEM_PROPERTY_TEMPLATE {
 public:
  struct Entry {
    constexpr Entry() : id(CONTROL_ATTRIBUTE::kNone), value(0) {}
    template <typename Number>
    constexpr Entry(CONTROL_ATTRIBUTE attribute, Number number)
        : id(attribute), value(static_cast<int>(number)) {}

    CONTROL_ATTRIBUTE id;
    int value;
  };

  constexpr explicit ITEM_PROPERTY_TEMPLATE(Entry a, Entry b = {}, Entry c = {}, Entry d = {})
      : entries_{a, b, c, d} {}
  // `guid` and `style` are not copied.
  constexpr ITEM_PROPERTY_TEMPLATE(CONTROL_ATTRIBUTE id, const EFI_GUID* guid)
      : entries_{Entry(id, 0)}, guid_(guid) {}
  template <size_t N>
  constexpr ITEM_PROPERTY_TEMPLATE(const ITEM_PROPERTY_TEMPLATE (&style)[N])
      : style_(style), style_size_(N) {}

  // Appends the attributes, scaled to the display.
  void AppendTo(std::vector<ITEM_PROPERTY>& properties) const;

 private:
  std::array<Entry, 4> entries_ = {};
  const EFI_GUID* guid_ = nullptr;
  const ITEM_PROPERTY_TEMPLATE* style_ = nullptr;
  size_t style_size_ = 0;
};

using ItemStyle = std::initializer_list<ITEM_PROPERTY_TEMPLATE>;
using Attr = CONTROL_ATTRIBUTE;

// Any attribute that has no word of its own below. Without a value it turns a flag on.
template <typename Number = bool>
constexpr auto Set(Attr attribute, Number value = true) {
  return ITEM_PROPERTY_TEMPLATE({attribute, value});
}
constexpr auto SetGuid(Attr attribute, const EFI_GUID& guid) {
  return ITEM_PROPERTY_TEMPLATE(attribute, &guid);
}

// Geometry, relative to the parent.

constexpr auto At(int x, int y) { return ITEM_PROPERTY_TEMPLATE({Attr::kX, x}, {Attr::kY, y}); }
constexpr auto Width(int width) { return Set(Attr::kWidth, width); }
constexpr auto Height(int height) { return Set(Attr::kHeight, height); }
constexpr auto Size(int width, int height) {
  return ITEM_PROPERTY_TEMPLATE({Attr::kWidth, width}, {Attr::kHeight, height});
}
constexpr auto Box(int x, int y, int width, int height) {
  return ITEM_PROPERTY_TEMPLATE({Attr::kX, x}, {Attr::kY, y}, {Attr::kWidth, width},
                                {Attr::kHeight, height});
}
// The item is as high as its text or its children need.
constexpr auto FitHeight() { return Set(Attr::kFitHeight); }
// In a panel: the item stays where it is put instead of flowing to the first free place.
constexpr auto Pinned() { return Set(Attr::kPinned); }
// In a list: the space before the first child and between children.
constexpr auto Stacked(int start, int spacing) {
  return ITEM_PROPERTY_TEMPLATE({Attr::kStackStart, start}, {Attr::kStackSpacing, spacing});
}
// In a panel: where the flow starts and the gaps it leaves.
constexpr auto Flowing(int start_x, int start_y, int spacing_x, int spacing_y) {
  return ITEM_PROPERTY_TEMPLATE({Attr::kLayoutStartX, start_x}, {Attr::kLayoutStartY, start_y},
                                {Attr::kLayoutSpacingX, spacing_x},
                                {Attr::kLayoutSpacingY, spacing_y});
}

// Text.

constexpr auto FontSize(int size) { return Set(Attr::kFontSize, size); }
constexpr auto Font(const EFI_GUID& file) { return SetGuid(Attr::kFont, file); }
constexpr auto TextColor(gfx::Color color) { return Set(Attr::kTextColor, color); }
constexpr auto DisabledText(gfx::Color color) { return Set(Attr::kTextColorDisabled, color); }
// With the focus, whether or not the pointer is over the item.
constexpr auto FocusText(gfx::Color color) {
  return ITEM_PROPERTY_TEMPLATE({Attr::kTextColorFocused, color},
                                {Attr::kTextColorFocusedHover, color});
}
constexpr auto HoverText(gfx::Color color) { return Set(Attr::kTextColorHover, color); }
// A text item and a button name their two axes the other way round.
constexpr auto AlignText(Align horizontal, Align vertical = Align::kCenter) {
  return ITEM_PROPERTY_TEMPLATE({Attr::kTextCrossAlign, horizontal}, {Attr::kTextAlign, vertical});
}
constexpr auto AlignLegend(Align horizontal, Align vertical = Align::kCenter) {
  return ITEM_PROPERTY_TEMPLATE({Attr::kTextAlign, horizontal}, {Attr::kTextCrossAlign, vertical});
}

// The plain colour behind an item.

constexpr auto Background(gfx::Color color) { return Set(Attr::kBackground, color); }
constexpr auto FocusBackground(gfx::Color color) {
  return ITEM_PROPERTY_TEMPLATE({Attr::kBackgroundFocused, color},
                                {Attr::kBackgroundFocusedHover, color});
}
constexpr auto HoverBackground(gfx::Color color) { return Set(Attr::kBackgroundHover, color); }

// The frame: a filled, outlined rectangle with round corners.

constexpr auto Frame(int corner_radius, int inset = 0) {
  return ITEM_PROPERTY_TEMPLATE({Attr::kCornerRadius, corner_radius}, {Attr::kFrameInset, inset},
                                {Attr::kDrawShadow, false});
}
// These two set the normal and the disabled look and turn the painting on.
constexpr auto Fill(gfx::Color color) {
  return ITEM_PROPERTY_TEMPLATE({Attr::kDrawFill, true}, {Attr::kFillColor, color},
                                {Attr::kFillColorDisabled, color});
}
constexpr auto Outline(gfx::Color color) {
  return ITEM_PROPERTY_TEMPLATE({Attr::kDrawBorder, true}, {Attr::kBorderColor, color},
                                {Attr::kBorderColorDisabled, color});
}
constexpr auto FocusFill(gfx::Color color) {
  return ITEM_PROPERTY_TEMPLATE({Attr::kFillColorFocused, color},
                                {Attr::kFillColorFocusedHover, color});
}
constexpr auto HoverFill(gfx::Color color) { return Set(Attr::kFillColorHover, color); }
constexpr auto FocusOutline(gfx::Color color) {
  return ITEM_PROPERTY_TEMPLATE({Attr::kBorderColorFocused, color},
                                {Attr::kBorderColorFocusedHover, color});
}
constexpr auto HoverOutline(gfx::Color color) { return Set(Attr::kBorderColorHover, color); }

// Images of the setup's package.

constexpr auto Picture(uint16_t id) { return Set(Attr::kImageId, id); }
// The same for a button, with its look with the focus or under the pointer.
constexpr auto Pictures(uint16_t id, uint16_t active_id) {
  return ITEM_PROPERTY_TEMPLATE({Attr::kImageId, id}, {Attr::kImageIdFocused, active_id},
                                {Attr::kImageIdHover, active_id},
                                {Attr::kImageIdFocusedHover, active_id});
}
// The picture beside a button's legend, and its look with the focus or under the pointer.
constexpr auto Icon(uint16_t id, uint16_t active_id) {
  return ITEM_PROPERTY_TEMPLATE({Attr::kIconId, id}, {Attr::kIconIdFocused, active_id},
                                {Attr::kIconIdHover, active_id},
                                {Attr::kIconIdFocusedHover, active_id});
}
