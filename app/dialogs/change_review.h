// The list of changes before a save, and that of the last save. OpenChangeReview is declared in
// base/upcalls.h.
#pragma once

void OnLastModifiedButton();
