// Loading the engine, and releasing what one run of setup built.
#pragma once

#include "platform/uefi/base.h"

// Registers the strings, loads the setup data and the variable cache, publishes the driver's
// protocols and starts waiting for the consoles. A failure leaves nothing installed.
EFI_STATUS SetupEngineEntry(EFI_HANDLE image);

// Frees the working cache and the form database and resets the text console. Returns `status`.
EFI_STATUS SetupEngineShutdown(EFI_STATUS status);
