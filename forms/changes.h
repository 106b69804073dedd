// Following what drivers do to their forms while setup runs. Notifications arrive at a raised
// priority and in the middle of driver calls, so they are only queued; the loop takes them in.
#pragma once

#include <optional>

#include "core/form_database.h"

// Takes in added, updated and removed forms, and refreshes the controls whose event was signalled.
// The main loop calls it on every pass; it is cheap when there is nothing to do.
void ApplyFormPackageChanges();

// Set when the page that setup shows was removed. RefreshVariableCache opens its successor and
// clears it.
struct RemovedPage {
  EFI_HII_HANDLE hii_handle = nullptr;
  EFI_FORM_ID form_id = 0;
};
inline std::optional<RemovedPage> RemovedCurrentPage;

// From a build to the freeing of the database.
EFI_STATUS StartFollowingFormChanges();
void StopFollowingFormChanges();

// Forgets the changes that have not been taken in.
void DropFormNotifications();
