// The options of the special controls that stand for a list of records: the boot and driver
// orders, the legacy groups, the languages, and the delete selectors.
#pragma once

#include <cstdint>

#include "core/setup_data.h"

struct FORM_CONTROL;

// Gives a row's copy of a list template the options of the list that it stands for: boot or
// driver order, legacy group or languages.
void BuildSpecialListOptions(FORM_CONTROL& control, SPECIAL_CONTROL_KIND kind, uint16_t item);
// Gives a copy of a delete selector one option for each boot or driver option.
void BuildDeletionSelectorOptions(FORM_CONTROL& control);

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
