// The colours of the text-mode pages and popups, as console attributes.
#pragma once

#include <cstdint>

struct ColorScheme {
  uint8_t page_background;
  uint8_t page_foreground;
  uint8_t tab_background;  // Of the selected tab.
  uint8_t tab_foreground;
  uint8_t focused_background;
  uint8_t focused_foreground;
  uint8_t control_background;
  uint8_t control_foreground;
  uint8_t prompt_background;
  uint8_t focused_prompt;
  uint8_t prompt;
  uint8_t edit_background;
  uint8_t edit_foreground;
  uint8_t popup_foreground;
  uint8_t popup_background;
};

// The default of HOOK_COLOR_SCHEME. Painters use RunColorSchemeHook instead.
inline void GetDefaultColorScheme(ColorScheme& scheme) {
  scheme = {0x70, 0x08, 0x70, 0x01, 0x70, 0x0F, 0x70, 0x01,
            0x70, 0x0F, 0x01, 0x10, 0x0F, 0x0F, 0x10};
}
