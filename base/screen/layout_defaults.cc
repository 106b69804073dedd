/*
 * Selects the text mode first, then derives pane layout and value column from the column count.
 */
#include "base/screen/layout_defaults.h"

#include "base/screen/text_screen.h"

void SetTextColorsDefault() {
  SelectTextModeForGeometry();
  UseWidePaneLayout = ScreenGeometry.columns == kMaxScreenColumns;
  ValueColumnOffset = UseWidePaneLayout ? kWideValueColumn : kNarrowValueColumn;
}
