// The system tuning profile, which stands for two of the overclocking settings.
#pragma once

#include <optional>

#include "platform/board_variables.h"

// Nothing when the board's settings are not cached. An unknown profile counts as kCustomized.
std::optional<TuningProfile> GetTuningProfile();
// A change also sets the overclocking settings and asks for a reset.
void SetTuningProfile(TuningProfile profile);

// Makes the profile kCustomized when its overclocking settings were changed elsewhere.
void SyncMemoryProfileSetting();
// Takes the overclocking settings as they are now for those of the profile.
void ReadMemoryProfileSetting();
