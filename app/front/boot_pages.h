// The two pages of boot devices behind the front page's tiles. Escape is their close button.
#pragma once

// The stored boot order, to be rearranged and written at once.
void FrontPageShowBootList();
// A button for each entry of the boot menu, which boots it.
void FrontPageShowBbsMenu();
