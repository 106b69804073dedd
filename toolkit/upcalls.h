// What the toolkit calls in the layers above it. They define these functions.
#pragma once

// Shows the current item tree again, with the focus on the current item. The main loop calls it
// when a handler has set PageShowPending.
void ShowPendingPage();
