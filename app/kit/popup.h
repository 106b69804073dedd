// The parts that popups are made of: a band across the dimmed screen, with a title, a text and a
// row of buttons in one column. Places are those on the screen.
#pragma once

#include "app/items/templates.h"
#include "app/kit/styles.h"

struct PopupLayout {
  static constexpr int kTitleOffset = 22;
  static constexpr int kTitleHeight = 28;
  static constexpr int kMargin = 22;

  // The band.
  int top = 229;
  int height = 350;
  // The column.
  int left = 225;
  int width = 574;

  constexpr int right() const { return left + width; }
  constexpr int content_top() const { return top + kTitleOffset + kTitleHeight + 10; }
  constexpr int buttons_top() const { return top + height - kMargin - theme::kButtonHeight; }
  constexpr int content_height() const { return buttons_top() - 14 - content_top(); }

  constexpr auto Title() const { return Box(left, top + kTitleOffset, width, kTitleHeight); }
  // A strip of the column, `y` below the start of the content.
  constexpr auto Line(int y, int line_height) const {
    return Box(left, content_top() + y, width, line_height);
  }
  // The column from there down to the buttons.
  constexpr auto Rest(int y = 0) const { return Line(y, content_height() - y); }
  // The place of button `index` of `count`, which end at the column's right edge.
  constexpr auto Button(int index, int count) const {
    const int pitch = theme::kButtonWidth + theme::kButtonGap;
    return At(right() + theme::kButtonGap - (count - index) * pitch, buttons_top());
  }
};

// The root with its backdrop and band; add the rest with Holding. The arrow keys and Tab move round
// its children, and Escape closes it unless it has an OnCancel.
ITEM_TEMPLATE PopupItem(const PopupLayout& layout);

template <typename Text>
ITEM_TEMPLATE PopupItem(const PopupLayout& layout, const Text& title) {
  return PopupItem(layout).Holding({TextItem(title, {kTitleText, layout.Title()})});
}

// Two buttons in the button row, or one when it is the only one.
ITEM_TEMPLATE FirstButton(const PopupLayout& layout, EFI_STRING_ID text, Callback<void()> action);
ITEM_TEMPLATE LastButton(const PopupLayout& layout, EFI_STRING_ID text, Callback<void()> action);

// A whole popup: a list to choose from, and Cancel. The event's number is the row.
ITEM_TEMPLATE ChoicePopupItem(EFI_STRING_ID title, Callback<std::vector<std::u16string>()> rows,
                              Callback<void(const ItemEvent&)> on_choice);
