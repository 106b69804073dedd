// Saving, discarding, loading defaults and leaving: the exit items and their handlers.
#pragma once

#include <cstdint>

// Writes all settings. When a check or a store refuses, the user has been told, the edits are kept,
// and the result is false.
bool SaveSettings();

// Handlers of the exit items. Each asks the user first.
void ConfirmSaveAndExit();
void ConfirmExitWithoutSaving();
void ConfirmResetWithoutSaving();
void ConfirmSaveChanges();
void ConfirmLoadPreviousValues();
void ConfirmLoadDefaults();
void ConfirmSaveUserDefaults();
void ConfirmRestoreUserDefaults();
void ConfirmSaveAndReset();
// Escape at the top level: drops the changes and shows the front page.
void ConfirmReturnToFrontPage();

// Runs the handler of the exit item with that id (ExitAction, forms/actions.h); false when there
// is none.
bool RunExitAction(uint16_t id);
