// The boot menu of LUMO mode: one device, booted at once.
#pragma once

// Its own button opens it whatever the board says of the F8 key, which OnBootMenuHotKey asks.
void OpenBootMenuPopup();
