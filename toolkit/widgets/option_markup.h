// The markup that drivers put at the start of option texts. Its fields stand at fixed positions,
// and only digits and capitals count as hexadecimal. A text too short for its markup is plain text.
#pragma once

#include <optional>
#include <string_view>

#include "graphics/color.h"
#include "toolkit/control/bound_value.h"

// "[:C,LL,TTTTTTTT,BBBBBBBB]text": the first LL characters of the text, in colours of their own.
struct ColorMarkup {
  std::u16string_view text;
  gfx::Color text_color;
  gfx::Color background_color;
};

// "[:S,LL,R....]text" as the third of three options: a combo box shows this in place of a choice.
struct StatusMarkup {
  std::u16string_view text;
  gfx::Color color;
};

std::optional<ColorMarkup> ParseColorMarkup(std::u16string_view option);
// Nothing for the mode letter N, which asks for the normal display.
std::optional<StatusMarkup> ParseStatusMarkup(std::u16string_view option);
bool IsMarkedOptionText(std::u16string_view option);

// True when the third of three options is marked, and so is no choice.
bool HasHiddenMarker(const OPTION_LIST_SOURCE& source);
