// The decision between setup and booting, taken when the boot manager says that POST is done.
#pragma once

#include "core/upcalls.h"
#include "engine/post/boot_flow_table.h"

// PostRunBootFlow is declared among the upward calls.

// How many calls of PostRunBootFlow are under way.
int BootFlowNesting();
