#include "engine/screen/layout_defaults.h"

#include "engine/screen/text_screen.h"

void SetTextColorsDefault() {
  SelectTextModeForGeometry();
  UseWidePaneLayout = ScreenGeometry.columns == kMaxScreenColumns;
  ValueColumnOffset = UseWidePaneLayout ? kWideValueColumn : kNarrowValueColumn;
}
