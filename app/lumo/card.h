// The cards that LUMO mode is made of. Places within a card are relative to it.
#pragma once

#include "app/items/templates.h"
#include "app/kit/styles.h"

inline constexpr int kCardPadding = 14;
inline constexpr int kCardGap = 12;
inline constexpr int kCardTitleHeight = 42;
inline constexpr int kCardLineHeight = 22;

struct CardPlace {
  int x;
  int y;
  int width;
  int height;

  constexpr int inner_width() const { return width - 2 * kCardPadding; }
  constexpr int right() const { return width - kCardPadding; }
  // A strip across the card, `top` below its title.
  constexpr auto Line(int top, int line_height = kCardLineHeight) const {
    return Box(kCardPadding, kCardTitleHeight + top, inner_width(), line_height);
  }
};

inline constexpr ITEM_PROPERTY_TEMPLATE kCardText[] = {kBodyText, FontSize(theme::kHelpSize)};
inline constexpr ITEM_PROPERTY_TEMPLATE kCardLabel[] = {kCardText, TextColor(theme::kMutedText)};

// With its icon and title; add the rest with Holding.
inline ITEM_TEMPLATE CardItem(const CardPlace& place, uint16_t icon, EFI_STRING_ID title) {
  constexpr int kTitleX = kCardPadding + theme::kIconSize + 8;
  return PageItem({kCard, Box(place.x, place.y, place.width, place.height)})
      .Holding({
          ImageItem(icon, {Box(kCardPadding, 13, theme::kIconSize, theme::kIconSize)}),
          TextItem(title, {kTitleText, FontSize(theme::kBodySize),
                           Box(kTitleX, 11, place.right() - kTitleX, kCardLineHeight)}),
      });
}
