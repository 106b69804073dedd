#include "app/board/tuning_profile.h"

#include <algorithm>

#include "app/per_run.h"
#include "core/state.h"
#include "core/variables/cache.h"

namespace {

struct ProfileSettings {
  uint8_t power_saving;
  uint8_t auto_tuning;

  bool operator==(const ProfileSettings&) const = default;
};

// As last applied or seen.
PerRun<std::optional<ProfileSettings>> remembered;

std::optional<ProfileSettings> CurrentSettings() {
  const OverclockSettings* settings = FindCachedVariable<OverclockSettings>();
  if (settings == nullptr) return std::nullopt;
  return ProfileSettings{settings->power_saving, settings->auto_tuning};
}

void ApplyTuningProfile(TuningProfile profile) {
  OverclockSettings* settings = FindCachedVariable<OverclockSettings>();
  if (settings == nullptr || profile == TuningProfile::kCustomized) return;
  settings->power_saving = profile == TuningProfile::kPowerSaving;
  settings->auto_tuning = profile == TuningProfile::kOptimal;
  ReadMemoryProfileSetting();
}

}  // namespace

std::optional<TuningProfile> GetTuningProfile() {
  const SetupVariable* setup = FindCachedVariable<SetupVariable>();
  if (setup == nullptr) return std::nullopt;
  return std::min(setup->tuning_profile, TuningProfile::kCustomized);
}

void SetTuningProfile(TuningProfile profile) {
  SetupVariable* setup = FindCachedVariable<SetupVariable>();
  if (setup == nullptr || setup->tuning_profile == profile) return;
  setup->tuning_profile = profile;
  ApplyTuningProfile(profile);
  ResetPendingFlag = true;
}

void SyncMemoryProfileSetting() {
  if (!*remembered) ReadMemoryProfileSetting();
  SetupVariable* setup = FindCachedVariable<SetupVariable>();
  if (setup != nullptr && CurrentSettings() != *remembered) {
    setup->tuning_profile = TuningProfile::kCustomized;
  }
}

void ReadMemoryProfileSetting() { *remembered = CurrentSettings(); }
