// The glue to the board's on-screen keyboard. The service draws through a substitute display into a
// frame of the view tree, and sees the pointer only while it is over the panel. Without the service
// everything here does nothing.
#pragma once

#include "platform/protocols/overlay_service.h"
#include "platform/uefi/base.h"

// Locates and starts the service and makes its frame, once.
EFI_STATUS ConnectOverlayService();
// Hides and stops the service and forgets the frame.
void ReleaseOverlayService();
// Null while it is not connected.
OVERLAY_SERVICE_PROTOCOL* GetOverlayService();

bool IsOverlayActive();
// True while the user drags the frame.
bool IsOverlayBusy();
void BringOverlayToFront();

// Connects, then shows or hides the panel. What is shown this way outlasts any edit box.
EFI_STATUS ToggleOverlay();
// For an edit box that was clicked: connects, chooses the keyboard and shows it.
void ShowOverlayForEditBox(OverlayMode mode);
// Hides the panel if an edit box showed it, and returns to the default keyboard.
void HideOverlay();

// For the pointing device to ask at every poll. While true, the panel has the pointer.
bool IsPointerInOverlay(int x, int y);
