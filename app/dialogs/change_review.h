// The list of changes before a save, and that of the last save.
#pragma once

// The review before a save, which the exit item "Review and save" opens.
void OpenChangeReview();

void OnLastModifiedButton();
