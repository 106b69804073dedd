// The BootFlow variable, which tells the boot flow above which of its rows to carry out.
#pragma once

#include "core/state.h"

// kNormal when the variable is absent.
BootFlow ReadBootFlow();
EFI_STATUS WriteBootFlow(BootFlow value);
