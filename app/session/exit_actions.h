// Saving, discarding, loading defaults and leaving. The handlers of the exit items and of the hot
// keys are declared in core/upcalls.h.
#pragma once

// Writes all settings. When a check or a store refuses, the user has been told, the edits are kept,
// and the result is false.
bool SaveSettings();

void ConfirmSaveAndReset();
// Escape at the top level: drops the changes and shows the front page.
void ConfirmReturnToFrontPage();
