// From the controls of a page to the rows that show them: checks get no row, and a list template
// gets one for each entry of its list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/form_database.h"

// The prompt of a subtitle that only separates two groups of rows.
inline constexpr std::u16string_view kSeparatorPrompt = u":--:";

// What one row stands for. It holds a copy of the control, so a driver that replaces its forms
// cannot pull it away.
struct RowControl {
  std::u16string Prompt() const;
  std::u16string Help() const;

  FORM_CONTROL control;
  std::optional<std::u16string> prompt = std::nullopt;  // In place of the control's own.
};

std::vector<RowControl> ListRowControls(const FORM_PAGE& page);
// Appends the rows of one control: none, one, or those of its list.
void AppendRowControls(const FORM_CONTROL& control, std::vector<RowControl>& rows);

// Puts the number in the place of the first integer conversion. The prompt is a driver's, so all
// the rest is taken as it stands.
std::u16string NumberPrompt(std::u16string_view prompt, unsigned number);
