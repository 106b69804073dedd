// Whether a control is shown and editable, and whether a check fires.
#pragma once

#include "core/form_database.h"

enum CTL_CONDITION_STATE : uint8_t {
  COND_NORMAL = 0,
  COND_SUPPRESSED = 1,
  COND_GRAYED = 3,
  COND_INCONSISTENT = 4,
  COND_NO_SUBMIT = 5,
};

// A condition that cannot be evaluated does not hold.
CTL_CONDITION_STATE GetControlConditionState(const FORM_CONTROL& control);

// The state of an opcode without a record, such as an option of `control`, under the conditions
// from `condition` on.
CTL_CONDITION_STATE EvaluateDetachedCondition(const FORM_CONTROL& control, IfrOpcode condition,
                                              IfrOpcode opcode);

// Shows the message of the first check that fires, and tells whether there was one: of the page's
// inconsistency checks, or before a save of every page's no-submit checks.
bool ShowInconsistentError(const FORM_PAGE& page);
bool ShowNoSubmitError();
