// The hint that appears below the pointer while it rests on a button.
#pragma once

#include <string_view>

void ShowTooltip(std::u16string_view text);
void HideTooltip();
