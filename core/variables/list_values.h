// The variables that controls see in another form than the stored one: the language, which is a
// code but is chosen by index, and the boot, driver and legacy orders.
#pragma once

#include "core/variables/numbers.h"
#include "platform/bytes.h"

// Turns a stored order into its cached form, with markers in the place of disabled entries. Leaves
// other variables alone.
void MarkDisabledEntries(VariableNumber number, MutableByteSpan value);
