// The platform's prompt for errors found during POST.
#pragma once

// Lets the platform show its errors, if it has any. The user may ask for setup from there.
void CheckPostErrors();
