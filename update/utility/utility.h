// The update utility's page, as far as the Internet update needs it. It is the current page while
// it is open.
#pragma once

#include "platform/bytes.h"

// Has the image checked, shows what it is, asks, flashes and resets. It returns, to the utility's
// page, only after a message or when the user declines.
void OfferDownloadedImage(ByteSpan image);

// What the page's Internet button says.
void ShowInternetOnline(bool online);

// Paints what has changed, in the middle of a long operation. Keys and clicks are thrown away.
void RedrawOnce();

// Opens the update utility and returns; its page then runs in the main loop.
EFI_STATUS LumoFlashMain();

// Gives the graphical setup its entry to the utility, and the setup-data access protocol its user
// profile page. At start, before the engine.
void InstallUpdateUtility();
