// What the update utility's page shows of an update.
#pragma once

#include "update/browser/browser_page.h"

void ShowSelectedImageInfo(const FirmwareTexts& image);

// The bar takes the place of the help, and is painted at once.
void ShowFlashProgress(uint64_t percent);
void HideFlashProgress();
