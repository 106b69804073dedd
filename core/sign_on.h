// The sign-on line and the version line among the driver's strings. Both functions may be run any
// number of times.
#pragma once

// Fills in both lines in every language.
void FillSignOnStrings();
// Fills in the version line in every language.
void UpdateVersionStrings();
