// The hint that appears below the pointer while it rests on a button.
#pragma once

#include <string_view>

void ShowTooltip(std::u16string_view text);
// Below a place on the screen, and of that width in the design.
void ShowTooltipBelow(int x, int y, std::u16string_view text, int design_width);
void HideTooltip();
