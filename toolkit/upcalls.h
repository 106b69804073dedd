// What the toolkit calls in the layers above it. They define these functions.
#pragma once

class ControlItem;

// Brings the page that is shown up to date with the forms. The main loop calls it when
// PageShowPending has been set.
void ShowPendingPage();

// For an edit box that has refused a number: the message box "ERROR", "Invalid Input Range", and
// then the current item tree again, with the focus on `item`, which may be null.
void ShowInvalidInputRange(ControlItem* item);
