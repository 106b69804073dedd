// The setup's function keys: their table, and their handlers, each defined beside what it opens.
#pragma once

#include <span>

#include "platform/keys.h"

void ShowGeneralHelp();        // F1
void LoadPreviousValuesKey();  // F2
void OpenFavoritesKey();       // F3
void LoadDefaultsKey();        // F5
void OpenFanPageKey();         // F6
void ToggleLumoMode();         // F7
void OnBootMenuHotKey();       // F8
void OpenSearchPopup();        // F9
void ConfirmSaveAndExitKey();  // F10
void TakeScreenshot();         // F12
void OnEscapeKey();

// The table; the text-mode setup takes it too.
std::span<const HOT_KEY_ENTRY> SetupHotKeys();
// Runs the handler of every setup hot key that matches.
void DispatchGuiHotKey(const KEY_RECORD& key);
