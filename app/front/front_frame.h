// The look that the front page shares with the pages behind its tiles.
#pragma once

#include "app/items/templates.h"
#include "app/kit/styles.h"

inline constexpr int kFrontMargin = 48;

inline constexpr ITEM_PROPERTY_TEMPLATE kFrontTitle[] = {kBodyText, FontSize(40), Height(56)};

// A tile or a row: a card that is pressed or dragged.
inline constexpr ITEM_PROPERTY_TEMPLATE kCardButton[] = {
    Frame(2 * theme::kCornerRadius), Fill(theme::kCard),          HoverFill(theme::kPopup),
    FocusFill(theme::kPopup),        Outline(theme::kHairline),   HoverOutline(theme::kOutline),
    FocusOutline(theme::kAccent),    TextColor(theme::kSoftText), HoverText(theme::kText),
    FocusText(theme::kText)};

// The root, with the brand and the version; add the rest with Holding.
ITEM_TEMPLATE FrontFrame();
