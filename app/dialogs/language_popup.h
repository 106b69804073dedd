// The list of languages that drops down from the header's language button.
#pragma once

// With its top left corner at that place on the display.
void OpenLanguagePopup(int x, int y);
