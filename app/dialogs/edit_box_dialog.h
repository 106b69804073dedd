// Asks for one line of text and waits for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Nothing when the user cancels.
std::optional<std::u16string> AskForText(std::u16string_view label, std::u16string_view prompt,
                                         std::u16string_view initial_text, size_t max_length);
