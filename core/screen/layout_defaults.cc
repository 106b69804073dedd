#include "core/screen/layout_defaults.h"

#include "core/screen/text_screen.h"

void SetTextColorsDefault() {
  SelectTextModeForGeometry();
  UseWidePaneLayout = ScreenGeometry.columns == kMaxScreenColumns;
  ValueColumnOffset = UseWidePaneLayout ? kWideValueColumn : kNarrowValueColumn;
}
