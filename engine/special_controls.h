// What special controls do when they are activated, and the option lists of those that stand for
// a list of the engine.
#pragma once

#include "core/setup_data.h"
#include "core/upcalls.h"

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

// ActivateSpecialControl, which the text-mode forms call, is in core/upcalls.h.

// --- Option lists ---
// The rows of the forms reach them through BuildSpecialListOptions and BuildDeletionSelectorOptions
// (core/upcalls.h).
// Each takes a copy of a list control and gives it opcodes of its own, with an option per item.
// The item at `selected` is marked as the default.

void BuildBootOrderOptions(FORM_CONTROL& control, uint16_t selected);
void BuildDriverOrderOptions(FORM_CONTROL& control, uint16_t selected);

// Also moves a one-of's storage offset into the current group's record.
void BuildLegacyGroupOptions(FORM_CONTROL& control, uint16_t selected);

// Also moves the control into the engine's string package.
void BuildLanguageOptions(FORM_CONTROL& control);

// For the delete selectors: the template's own option, then each option with its number as value.
void BuildBootDeletionOptions(FORM_CONTROL& control);
void BuildDriverDeletionOptions(FORM_CONTROL& control);
