// The decision between setup and booting, taken when the boot manager says that POST is done.
#pragma once

#include "engine/post/boot_flow_table.h"
#include "platform/uefi/base.h"

// Waits for the hot keys, then enters setup or boots BootNext, the BootOrder entries and the
// fallback, for as long as there is something to try. A nested call goes straight to setup. It
// serves POST_SERVICES_PROTOCOL.RunBootFlow.
EFI_STATUS PostRunBootFlow();

// How many calls of PostRunBootFlow are under way.
int BootFlowNesting();
