#include <algorithm>
#include <string_view>

#include "board/services/forms/forms.h"
#include "generated/board_forms.h"
#include "platform/board_prompt_ids.h"
#include "platform/board_variables.h"
#include "platform/variable.h"

namespace board {
namespace {

// The forms and the setup driver must agree on the bytes that both use.
using forms::VarSetup;
static_assert(VarSetup::kSize == sizeof(SetupVariable));
static_assert(VarSetup::sata_raid_mode == offsetof(SetupVariable, sata_raid_mode));
static_assert(VarSetup::csm_choice == offsetof(SetupVariable, csm_choice));
static_assert(VarSetup::csm_network == offsetof(SetupVariable, csm_policy.network));
static_assert(VarSetup::start_in_lumo_mode == offsetof(SetupVariable, start_in_lumo_mode));
static_assert(VarSetup::tuning_profile == offsetof(SetupVariable, tuning_profile));
static_assert(VarSetup::animations_off == offsetof(SetupVariable, animations_off));
static_assert(forms::VarOverclock::auto_tuning == offsetof(OverclockSettings, auto_tuning));
static_assert(forms::VarOverclock::power_saving == offsetof(OverclockSettings, power_saving));
static_assert(forms::VarAerix::kSize == sizeof(AerixVariable));
static_assert(forms::VarAerixConfig::kSize == sizeof(AerixConfig));
static_assert(forms::VarSIBoardItemControl::kSize == sizeof(SIBoardItemControl));

// And on the prompts that the setup knows by their id.
constexpr EFI_STRING_ID kSharedPrompts[][2] = {
    {board_prompt::STR_SETUP_MODE, forms::STR_SETUP_MODE},
    {board_prompt::STR_BOOT_CONFIGURATION, forms::STR_BOOT_CONFIGURATION},
    {board_prompt::STR_VIRTUALIZATION, forms::STR_VIRTUALIZATION},
    {board_prompt::STR_SATA_CONFIGURATION, forms::STR_SATA_CONFIGURATION},
    {board_prompt::STR_BOOT_DELAY, forms::STR_BOOT_DELAY},
    {board_prompt::STR_BOOT_LOGO, forms::STR_BOOT_LOGO},
    {board_prompt::STR_CPU_VOLTAGE, forms::STR_CPU_VOLTAGE},
    {board_prompt::STR_CPU_OFFSET, forms::STR_CPU_OFFSET},
    {board_prompt::STR_CPU_OFFSET_SIGN, forms::STR_CPU_OFFSET_SIGN},
    {board_prompt::STR_CPU_VOLTAGE_OVERRIDE, forms::STR_CPU_VOLTAGE_OVERRIDE},
    {board_prompt::STR_LOAD_LINE, forms::STR_LOAD_LINE},
    {board_prompt::STR_SOC_VOLTAGE, forms::STR_SOC_VOLTAGE},
    {board_prompt::STR_DRAM_VOLTAGE, forms::STR_DRAM_VOLTAGE},
    {board_prompt::STR_CHIPSET_VOLTAGE, forms::STR_CHIPSET_VOLTAGE},
    {board_prompt::STR_PLL_VOLTAGE, forms::STR_PLL_VOLTAGE},
    {board_prompt::STR_DRAM_TERMINATION_VOLTAGE, forms::STR_DRAM_TERMINATION_VOLTAGE},
    {board_prompt::STR_OVERCLOCK_TUNER, forms::STR_OVERCLOCK_TUNER},
    {board_prompt::STR_CAS_LATENCY, forms::STR_CAS_LATENCY},
    {board_prompt::STR_PRECHARGE_TIME, forms::STR_PRECHARGE_TIME},
    {board_prompt::STR_ACTIVE_TIME, forms::STR_ACTIVE_TIME},
    {board_prompt::STR_MEMORY_FREQUENCY, forms::STR_MEMORY_FREQUENCY},
    {board_prompt::STR_READ_DELAY, forms::STR_READ_DELAY},
    {board_prompt::STR_WRITE_DELAY, forms::STR_WRITE_DELAY},
    {board_prompt::STR_CYCLE_TIME, forms::STR_CYCLE_TIME},
    {board_prompt::STR_WRITE_RECOVERY, forms::STR_WRITE_RECOVERY},
    {board_prompt::STR_CSM, forms::STR_CSM},
    {board_prompt::STR_ONBOARD_DEVICES, forms::STR_ONBOARD_DEVICES},
};
static_assert(std::ranges::all_of(kSharedPrompts,
                                  [](const auto& ids) { return ids[0] == ids[1]; }));

// The setup driver brings a password record of another size to its own by itself, with zeros
// after what it holds: the board's initial values there would turn the quiet-boot logo on.
bool SetupDriverMendsIt(const forms::InitialVariable& variable) {
  using Record = forms::VarOLMKESTSetup;
  return std::u16string_view(variable.name) == Record::kName && variable.guid == Record::kGuid;
}

// A variable of another size comes from another firmware version: what fits is kept.
void CreateVariable(const forms::InitialVariable& variable) {
  uint32_t attributes = variable.attributes;
  const Buffer stored = ReadVariableToBuffer(variable.name, variable.guid, &attributes);
  if (stored.size() == variable.value.size() || (stored && SetupDriverMendsIt(variable))) return;
  std::vector<uint8_t> value(variable.value.begin(), variable.value.end());
  CopyBytes(value, stored.bytes());
  WriteVariable(variable.name, variable.guid, stored ? attributes : variable.attributes, value);
}

}  // namespace

void InstallVariables() {
  for (const forms::InitialVariable& variable : forms::kInitialVariables) CreateVariable(variable);
  // Volatile, so that they are always those of the running firmware.
  WriteVariable(u"StdDefaults", kDefaultStoresGuid, kVolatileBootOnly, forms::kStandardDefaults);
  WriteVariable(u"MfgDefaults", kDefaultStoresGuid, kVolatileBootOnly,
                forms::kManufacturingDefaults);
}

}  // namespace board
