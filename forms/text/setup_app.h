// The text-mode setup application.
#pragma once

// Releases the application, if there is one. While an outer call may still be using it
// (`in_use`), it is only told to stop.
void ShutDownTextSetupApp(bool in_use);

// Whether the user is in the middle of an edit on the page that the application shows.
bool CurrentPageHasActiveControl();
