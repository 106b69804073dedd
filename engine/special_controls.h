// What special controls do when they are activated.
#pragma once

#include "core/setup_data.h"

struct FORM_CONTROL;

// --- Activation ---

// Whether the control starts something: a boot override, a volume file or a file path.
bool IsBootControl(const SPECIAL_CONTROL_RECORD& record);

// Starts what such a control names. The caller looks after the screen. Returns false when the user
// should be warned that nothing could be started (a boot override fails silently).
bool BootSpecialControl(const SPECIAL_CONTROL_RECORD& record, uint16_t index);

// Runs the kinds that prepare the page behind the link or talk to a driver: driver callback, legacy
// group, drive security and driver health. Does nothing for the others.
void RunSpecialControlAction(FORM_CONTROL& control, const SPECIAL_CONTROL_RECORD& record,
                             uint16_t index);

// The whole activation on the text screen. Returns true when it booted, ran an exit action, or
// saved and left instead of booting. The engine installs it for the text-mode forms.
bool ActivateSpecialControl(FORM_CONTROL& control);
