// Finds the board's questions by their English prompts. The popup's entry, OpenSearchPopup, is
// among the hot keys (app/session/hot_keys.h).
#pragma once

#include <string_view>
#include <vector>

#include "forms/row_controls.h"

// Two characters at least, or one digit.
bool IsQueryLongEnough(std::u16string_view query);

// The questions whose prompt holds the query, whatever the case of a-z, in the order of the forms.
std::vector<RowControl> SearchQuestions(std::u16string_view query);
