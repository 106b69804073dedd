// The page that saves the settings to a USB drive and loads them back. What a profile holds is the
// business of the board's callback, which opens it through SETUP_DATA_ACCESS_PROTOCOL.
#pragma once

#include "platform/protocols/setup_data_access.h"

// Runs the page; EFI_LOAD_ERROR, after a message, when there is no USB volume.
EFI_STATUS OpenUserProfile(ProfileCallback callback);
