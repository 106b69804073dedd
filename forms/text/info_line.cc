#include "forms/text/info_line.h"

#include "core/hii_strings.h"
#include "forms/ifr_readers.h"
#include "platform/uefi/console.h"

std::u16string TuiInfoLine::SecondText() const {
  return GetHiiString(control_.hii_handle, IfrTextStringId(control_.opcode));
}

size_t TuiInfoLine::MeasureHeight() {
  return std::max(CountPromptLines(), CountValueLines(SecondText()));
}

// Every paint reads the texts anew, so a repaint is all the refresh that they need.
bool TuiInfoLine::OnAction(const TUI_ACTION& action) {
  return action.IsTimer() && CountRefreshTick();
}

void TuiInfoLine::Draw() {
  const uint8_t attribute = colors_.page_background | EFI_DARKGRAY;
  DrawTextIn(PromptArea(), Prompt(), attribute);
  DrawTextIn(ValueArea(), SecondText(), attribute);
}
