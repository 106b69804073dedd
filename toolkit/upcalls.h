// What the toolkit calls in the layers above it. They define these functions.
#pragma once

class ControlItem;

// Shows the current item tree again, with the focus on the current item. The main loop calls it
// when a handler has set PageShowPending.
void ShowPendingPage();

// For an edit box that has refused a number: the message box "ERROR", "Invalid Input Range", and
// then the current item tree again, with the focus on `item`, which may be null.
void ShowInvalidInputRange(ControlItem* item);
