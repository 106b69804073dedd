// The setup-request protocol, and the power-on hook functions that go with it.
#pragma once

#include <cstdint>

#include "platform/uefi/base.h"

EFI_STATUS InstallSetupRequestProtocol();
// For a driver entry that fails.
void UninstallSetupRequestProtocol();
EFI_STATUS QuerySetupRequest(bool* setup_requested, uint32_t* pending_boot_flow);

// Asks for the boot password unless the platform waives it. True when a prompt was drawn.
bool CheckUserPasswordHook();

// Records that the boot menu was used, then boots its choice.
void MarkBootMenuShown();
// The boot menu as a list popup of the POST services.
EFI_STATUS BootMenuPopup();
