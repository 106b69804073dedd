// The board's services, one to a file. The consoles are connected by the time they are installed.
#pragma once

#include "platform/protocols/key_code.h"

namespace board {

void ApplyNetworkSwitch();
void InstallKeyCode();
void InstallConsoleMode();
void InstallPostMessages();
void InstallPointerCursor();
void InstallImageProvider();
void InstallInventory();
void InstallSensors();
void InstallMemoryProfiles();
void InstallFanController();
void InstallPppoeLink();
// Only if the board's settings ask for the on-screen keyboard.
void InstallOverlayService();

// Makes a key the next one that the keyboard service reports.
void TypeKey(const KEY_RECORD& key);

}  // namespace board
