// The consoles as the engine sees them, and their arrival, which brings up the power-on screen.
#pragma once

#include <vector>

#include "platform/protocols/console_mode.h"
#include "platform/uefi/graphics.h"

// The display's graphics output; null while there is none.
inline EFI_GRAPHICS_OUTPUT_PROTOCOL* EngineGraphicsOutput = nullptr;

// The handles of the graphics outputs that belong to a device and not to the console splitter.
std::vector<EFI_HANDLE> LocateDisplays();
// Chooses the graphics output anew: that of the last display.
void LocateGraphicsOutput();

// Does nothing while the board's console mode service is absent.
void SetConsoleMode(ConsoleMode mode);

// Whether the graphics output of a device has been seen to arrive.
bool IsGraphicsOutputReady();

// Starts following the consoles. A failure leaves no event behind.
EFI_STATUS RegisterConsoleNotifications();
