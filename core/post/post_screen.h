// The power-on screen: the quiet-boot logo or the text screen, and the start of the hot keys.
#pragma once

#include "core/passwords.h"

// The setting taken when the screen was prepared; kOff once the logo has been dropped.
inline QuietBoot QuietBootMode = QuietBoot::kOff;
inline bool IsQuietLogoShown() { return QuietBootMode != QuietBoot::kOff; }

void SetupPostScreen();
bool IsPostScreenPrepared();

// Asks for the boot password and starts polling the hot keys.
void SetupPostGraphics();
// Asks for the boot password, unless that has been done in this boot.
void RunBootPasswordOnce();

// Gives up the logo and blacks the screen, ready for the text screen.
void DropQuietLogo();
// Draws the text screen: a small logo with the power-on messages below it.
void DrawPostTextLogo();
