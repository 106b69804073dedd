// What a question's opcode and its scope say about its control.
#pragma once

#include "core/form_database.h"

// Adds the flags and the refresh value. The control's opcode and condition must be set.
void CollectQuestionFlags(FORM_CONTROL& question);

// Fills the two default slots and the default list, or sets CTL_EXPR_DEFAULT.
void CollectQuestionDefaults(FORM_CONTROL& question);

FORM_CTL_KIND CheckboxKind(IfrOpcode checkbox);
