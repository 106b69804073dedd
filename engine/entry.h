// Loading the engine, and releasing what one run of setup built.
#pragma once

#include "platform/uefi/base.h"

// Gives the layers below the engine what they call in it: the hook table, the boot flow, the
// hot-key poll and the popups of the POST services, and the forms engine's configuration routing
// for the variable stores. The entry does so first; a test that does not load the driver may call
// it alone.
void InstallEngineCalls();

// Installs the engine's calls, registers the strings, loads the setup data and the variable cache,
// publishes the driver's protocols and starts waiting for the consoles. A failure leaves nothing
// installed.
EFI_STATUS SetupEngineEntry(EFI_HANDLE image);

// Frees the working cache and the form database and resets the text console. Returns `status`.
EFI_STATUS SetupEngineShutdown(EFI_STATUS status);
