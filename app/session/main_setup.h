// The way into the main setup screens.
#pragma once

// Builds the form database, the caches and the pages, the first time in a run, and shows the mode
// that the user starts in.
void EnterMainSetup();

// Whether Advanced mode or LUMO mode has the keyboard.
bool IsModeShown();

// The black page behind whatever comes before the first real one. Escape on it leaves setup.
void ShowBlankPage();
