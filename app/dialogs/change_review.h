// The list of changes before a save, and that of the last save. OpenChangeReview is declared in
// core/upcalls.h.
#pragma once

void OnLastModifiedButton();
