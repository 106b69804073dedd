// The front page, with the boot list and the boot-device panel behind its tiles.
#pragma once

// Makes it the current page.
void ShowFrontPage();
// Stores the order of the tiles.
void SaveFrontPageLayout();
