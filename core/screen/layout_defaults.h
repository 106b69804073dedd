// The measures of the text-mode pages that depend on the width of the screen, in cells.
#pragma once

#include <cstddef>

// What a pane keeps free at its left and right.
inline constexpr size_t PaneSideMargin = 2;
// Taken off an entry field's prompt width.
inline constexpr size_t EntryFieldMargin = 2;
// Where a control's value starts, counted from its left edge.
inline constexpr size_t kNarrowValueColumn = 24;
inline constexpr size_t kWideValueColumn = 37;
inline size_t ValueColumnOffset = kNarrowValueColumn;
// Whether pages use the pane layout for 100 x 31 instead of the one for 80 x 24.
inline bool UseWidePaneLayout = false;

// Selects the console's text mode and the measures that go with it.
void SetTextColorsDefault();
