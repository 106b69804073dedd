// The speed profiles of the simulated memory modules. A profile is a set of tuning settings, so it
// is reviewed, saved and discarded with all the others.

#include <algorithm>

#include "board/services/services.h"
#include "generated/board_forms.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/protocols/board_readings.h"
#include "platform/protocols/setup_data_access.h"

namespace board {
namespace {

using forms::VarOverclock;

constexpr size_t kSettings[] = {VarOverclock::memory_frequency, VarOverclock::dram_voltage,
                                VarOverclock::cas_latency};

struct Profile {
  const char16_t* name;
  uint8_t choices[std::size(kSettings)];  // Option values of board/forms/tuning.forms.
};

constexpr Profile kProfiles[] = {{u"DDR4-3200 CL16 1.35V", {5, 4, 16}},
                                 {u"DDR4-2933 CL15 1.30V", {4, 3, 15}}};
constexpr Profile kAllAuto = {u"Disabled", {}};

// Null outside setup.
uint8_t* SettingsBeingEdited() {
  const auto* setup = LocateProtocol<SETUP_DATA_ACCESS_PROTOCOL>();
  void* value = nullptr;
  size_t size = 0;
  if (setup == nullptr ||
      EFI_ERROR(setup->FindCachedVariable(OverclockSettings::kName, &OverclockSettings::kGuid,
                                          &value, &size))) {
    return nullptr;
  }
  return size >= VarOverclock::kSize ? static_cast<uint8_t*>(value) : nullptr;
}

bool IsChosen(const Profile& profile) {
  const uint8_t* settings = SettingsBeingEdited();
  return settings != nullptr && std::ranges::equal(kSettings, profile.choices, {},
                                                   [&](size_t at) { return settings[at]; });
}

uint8_t GetAvailableProfiles() {
  return BOARD_INFO_PROTOCOL::kProfile1 | BOARD_INFO_PROTOCOL::kProfile2;
}

void SelectProfile(uint8_t index);
void GetCurrentProfile(uint8_t* index);

BOARD_INFO_PROTOCOL protocol = {GetAvailableProfiles, SelectProfile, GetCurrentProfile, {}};

void SelectProfile(uint8_t index) {
  const Profile& profile = index < std::size(kProfiles) ? kProfiles[index] : kAllAuto;
  uint8_t* settings = SettingsBeingEdited();
  if (settings == nullptr) return;
  for (size_t i = 0; i < std::size(kSettings); ++i) settings[kSettings[i]] = profile.choices[i];
  SPrintN(protocol.profile_name, u"%s", profile.name);
}

void GetCurrentProfile(uint8_t* index) {
  const Profile* profile = std::ranges::find_if(kProfiles, IsChosen);
  const bool found = profile != std::end(kProfiles);
  *index = found ? static_cast<uint8_t>(profile - kProfiles) : BOARD_INFO_PROTOCOL::kNoProfile;
  SPrintN(protocol.profile_name, u"%s", found ? profile->name : kAllAuto.name);
}

}  // namespace

void InstallMemoryProfiles() { InstallProtocol(&protocol); }

}  // namespace board
