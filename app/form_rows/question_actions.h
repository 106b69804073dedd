// What happens when the user activates a statement or changes a question's value.
#pragma once

#include "core/form_database.h"
#include "toolkit/control/item_event.h"

// A link, an action or a password. Takes a copy, as it may rebuild the row that it came from.
void ActivateStatement(FORM_CONTROL control);
// Stores what the value widget reported, lets the driver have its say, and refreshes the page.
void ChangeQuestionValue(FORM_CONTROL control, const ItemEvent& event);

// Sends the change of an interactive control to its driver. SaveOldControlValue comes first.
EFI_STATUS ReportChangeToDriver(const FORM_CONTROL& control);

// Makes entry `index` of the language list the setting, and the language of the screens.
void ApplyLanguageChoice(size_t index);
// After the cache was reloaded or replaced: the screens follow its language and its lists.
void ShowReloadedSettings();
