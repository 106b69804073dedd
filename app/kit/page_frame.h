// The header and the footer that the full-screen modes share.
#pragma once

#include "app/items/templates.h"
#include "app/kit/styles.h"

// What lies between them.
inline constexpr int kPageBodyTop = 81;
inline constexpr int kPageBodyBottom = 700;

// The band across the top: the brand, `mode_name`, the clock, and a row of HeaderButtons.
ITEM_TEMPLATE PageHeader(EFI_STRING_ID mode_name, std::initializer_list<ITEM_TEMPLATE> buttons);
ITEM_TEMPLATE HeaderButton(EFI_STRING_ID text, uint16_t icon, uint16_t active_icon,
                           Callback<void()> action);
// These two are on every header.
ITEM_TEMPLATE LanguageButton();
ITEM_TEMPLATE SearchButton();

// The band across the bottom: FooterButtons at the right, followed by the FAQ's, and the version.
ITEM_TEMPLATE PageFooter(std::initializer_list<ITEM_TEMPLATE> buttons);
ITEM_TEMPLATE FooterButton(EFI_STRING_ID text, Callback<void()> action);
