// The graphical setup's session: what the boot flow and the forms browser run, and what the setup
// installs in the layers below it at start.
#pragma once

#include "platform/uefi/base.h"

// Runs the graphical setup until the user leaves it. Does not return when a reset is due.
EFI_STATUS RunGraphicalSetup();
// Announces, once per boot, that setup or the boot menu is being entered; asks for the password.
void SignalSetupEntered();

// Hands the forms engine its front end, the toolkit its main loop's calls and its count of
// drivers' drawing, and the setup-data access protocol its edit box. At start, before the engine.
void InstallGraphicalSetup();

// The update utility stands above the setup and installs its entry at start. Without it, the
// update items and the update boot modes do nothing, and the entry answers EFI_NOT_READY.
using UpdateUtilityEntry = EFI_STATUS (*)();
void InstallUpdateUtilityEntry(UpdateUtilityEntry open);
EFI_STATUS OpenUpdateUtility();
