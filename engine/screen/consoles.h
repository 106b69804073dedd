// The consoles as the engine sees them, and their arrival, which brings up the power-on screen.
#pragma once

#include "platform/protocols/console_mode.h"
#include "platform/uefi/graphics.h"

// The display's graphics output; null while there is none.
inline EFI_GRAPHICS_OUTPUT_PROTOCOL* EngineGraphicsOutput = nullptr;

// Chooses the graphics output anew: the last one that belongs to a device.
void LocateGraphicsOutput();

// Does nothing while the board's console mode service is absent.
void SetConsoleMode(ConsoleMode mode);

// Whether the graphics output of a device has been seen to arrive.
bool IsGraphicsOutputReady();

EFI_STATUS RegisterConsoleNotifications();
void CloseConsoleNotifications();
