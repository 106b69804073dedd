// The layouts of the board's UEFI variables, as far as the setup itself reads or writes them. All
// other bytes belong to the board's forms. Each layout carries its variable's name and GUID.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"
#include "platform/variable.h"

// The vendor GUID of "Setup" and of most other board settings.
inline constexpr EFI_GUID kSetupVariableGuid = Guid("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9");
// The board's setup formset; also the vendor GUID of its Secure Boot variables.
inline constexpr EFI_GUID kBoardFormsetGuid = Guid("7B59104A-C00D-4158-87FF-F04D6396A915");
// The vendor GUID of the default stores, "StdDefaults" and "MfgDefaults".
inline constexpr EFI_GUID kDefaultStoresGuid = Guid("4599D26F-1A11-49B8-B91F-858745CFF824");

enum class TuningProfile : uint8_t { kPowerSaving, kNormal, kOptimal, kCustomized };

// The compatibility support module, which boots legacy systems.
enum class CsmSetting : uint8_t { kAuto, kEnabled, kDisabled };

struct SetupVariable {
  static constexpr char16_t kName[] = u"Setup";
  static constexpr EFI_GUID kGuid = kSetupVariableGuid;

  static constexpr uint8_t kFastBootSkipsChecks = 2;   // In fast_boot_mode.
  static constexpr uint8_t kErrorPromptAlways = 11;    // In error_prompt_mode.
  static constexpr uint8_t kNetworkBootUefiFirst = 6;  // In csm_policy.network.
  static constexpr size_t kTpmStatusFirst = 9;         // The TPM's state is reported into
  static constexpr size_t kTpmStatusLast = 37;         // these bytes after loading defaults.

  struct CsmPolicy {
    uint8_t boot_devices;
    uint8_t network;
    uint8_t storage;
    uint8_t video;
    uint8_t other_devices;
  };

  uint8_t board_0[4];
  uint8_t fast_boot;
  uint8_t fast_boot_mode;
  uint8_t board_6[7];
  uint8_t tpm_active;
  uint8_t board_14[4];
  uint8_t tpm_missing;
  uint8_t board_19[21];
  uint8_t tpm_support;
  uint8_t board_41[206];
  uint8_t sata_raid_mode;  // 1: the drives are not listed by port.
  uint8_t board_248[112];
  uint8_t error_prompt_mode;
  uint8_t error_prompt_enabled;
  uint8_t board_362[70];
  CsmSetting csm_choice;     // What the user chose.
  CsmSetting csm_effective;  // What that comes to; never kAuto.
  uint8_t board_434[4];
  CsmPolicy csm_policy;
  uint8_t board_443[3];
  uint8_t start_in_lumo_mode;
  TuningProfile tuning_profile;
  uint8_t animations_off;
  uint8_t on_screen_keyboard;
};
static_assert(sizeof(SetupVariable) == 450);
static_assert(offsetof(SetupVariable, fast_boot) == 4);
static_assert(offsetof(SetupVariable, tpm_active) == 13);
static_assert(offsetof(SetupVariable, tpm_missing) == 18);
static_assert(offsetof(SetupVariable, tpm_support) == 40);
static_assert(offsetof(SetupVariable, sata_raid_mode) == 247);
static_assert(offsetof(SetupVariable, error_prompt_mode) == 360);
static_assert(offsetof(SetupVariable, csm_choice) == 432);
static_assert(offsetof(SetupVariable, csm_policy) == 438);
static_assert(offsetof(SetupVariable, start_in_lumo_mode) == 446);

// Switches with which a board maker turns parts of the setup on and off.
struct SIBoardItemControl {
  static constexpr char16_t kName[] = u"SIBoardItemControl";
  static constexpr EFI_GUID kGuid = Guid("0024FD50-3BC1-436C-BDDD-2C92515C1285");

  uint8_t board_0;
  uint8_t boot_menu_enabled;  // Also leaves the logo off the Advanced mode page.
  uint8_t board_2[5];
  uint8_t prompt_line_shown;
  uint8_t board_8;
  uint8_t branding_hidden;
  uint8_t board_10[11];
  uint8_t master_password_offered;
  uint8_t board_22[2];
  uint8_t internet_update_allowed;
  uint8_t board_25[4];
};
static_assert(sizeof(SIBoardItemControl) == 29);
static_assert(offsetof(SIBoardItemControl, prompt_line_shown) == 7);
static_assert(offsetof(SIBoardItemControl, branding_hidden) == 9);
static_assert(offsetof(SIBoardItemControl, master_password_offered) == 21);
static_assert(offsetof(SIBoardItemControl, internet_update_allowed) == 24);

struct SecureBootSetup {
  static constexpr char16_t kName[] = u"SecureBootSetup";
  static constexpr EFI_GUID kGuid = kBoardFormsetGuid;

  uint8_t enabled;
};

// The two overclocking settings that a tuning profile stands for.
struct OverclockSettings {
  static constexpr char16_t kName[] = u"VARSTORE_OCMR_SETTINGS_NAME";
  static constexpr EFI_GUID kGuid = Guid("C05FBA7D-7A92-49E0-BCEE-233B14DCA803");

  uint8_t board_0[8];
  uint8_t auto_tuning;
  uint8_t board_9[4];
  uint8_t power_saving;
};
static_assert(offsetof(OverclockSettings, auto_tuning) == 8);
static_assert(offsetof(OverclockSettings, power_saving) == 13);

enum class FanControlMode : uint8_t { kFullSpeed, kDetectedType, kType1, kType0 };

// One fan header's settings. The arrays are indexed by the fan type, 0 or 1.
struct AerixFan {
  FanControlMode control_mode;
  uint8_t profile;  // 0 Standard, 1 Silent, 2 Turbo, 3 Manual.
  uint8_t board_2[2];
  uint8_t speed_low_limit;  // n stands for (n + 1) x 100 RPM; 0 for no limit.
  uint8_t top_temperature;
  uint8_t top_duty_percent;
  uint8_t middle_temperature[2];
  uint8_t middle_duty_percent[2];
  uint8_t lower_temperature[2];
  uint8_t lower_duty_percent[2];
  uint8_t fan_off;  // Chassis fan of type 1 only.
  uint8_t board_16[2];
};

struct AerixVariable {
  static constexpr char16_t kName[] = u"Aerix";
  static constexpr EFI_GUID kGuid = kSetupVariableGuid;

  AerixFan cpu;
  AerixFan chassis;
};
static_assert(offsetof(AerixVariable, chassis) == 18);
static_assert(offsetof(AerixFan, fan_off) == 15);

// The board's fan curves. The outer arrays are indexed by the fan type.
struct AerixConfig {
  static constexpr char16_t kName[] = u"AerixConfig";
  static constexpr EFI_GUID kGuid = kSetupVariableGuid;

  struct StandardCurve {
    uint8_t temperatures[5];
    uint8_t duties[4];  // 0 to 255; the fifth is always 255.
  };

  StandardCurve cpu[2];
  StandardCurve chassis[2];
  uint8_t turbo_offsets[2][5];   // Taken from the temperatures.
  uint8_t silent_offsets[2][5];  // Added to them.
};
static_assert(sizeof(AerixConfig) == 56);
static_assert(offsetof(AerixConfig, turbo_offsets) == 36);

// The lowest duty in percent at which each fan still turns.
struct FanCalibrateData {
  static constexpr char16_t kName[] = u"FanCalibrateData";
  static constexpr EFI_GUID kGuid = Guid("948343AC-A700-4FAB-91C1-AC27C16A0CC3");

  uint8_t cpu_percent;
  uint8_t chassis_percent;
};

struct FanCalibrateFlag {
  static constexpr char16_t kName[] = u"FanCalibrateFlag";
  static constexpr EFI_GUID kGuid = kSetupVariableGuid;

  enum class ValidFor : uint32_t { kNone, kType1, kType0 };

  ValidFor cpu;
  ValidFor chassis;
};

// The fan types that the board detected.
struct SetupHWMFeatures {
  static constexpr char16_t kName[] = u"SetupHWMFeatures";
  static constexpr EFI_GUID kGuid = kSetupVariableGuid;

  uint8_t cpu_fan_type;
  uint8_t board_1;
  uint8_t chassis_fan_type;
  uint8_t board_3[4];
};
static_assert(sizeof(SetupHWMFeatures) == 7);

struct NetworkStackVar {
  static constexpr char16_t kName[] = u"NetworkStackVar";
  static constexpr EFI_GUID kGuid = Guid("D1405D16-7AFC-4695-BB12-41459D3695A2");

  uint8_t enabled;
  uint8_t board_1[7];
};
static_assert(sizeof(NetworkStackVar) == 8);

// Factory test mode, in which updates come from the maker's second server.
struct FTMActiveFlag {
  static constexpr char16_t kName[] = u"FTMActiveFlag";
  static constexpr EFI_GUID kGuid = Guid("4034591C-48EA-4CDC-864F-E7CB61CFD0F2");

  uint8_t active;  // 1 in the factory.
};

// Asks for the update utility at the next start.
struct EnterLumoUpdate {
  static constexpr char16_t kName[] = u"EnterLumoUpdate";
  static constexpr EFI_GUID kGuid = Guid("96569704-FCF8-4D11-9972-95C0E1FF65B7");

  uint8_t requested;  // 1 asks.
};

// The stored value of one of these variables; nothing when it is absent or of another size.
template <typename Layout>
auto ReadBoardVariable() {
  return ReadVariable<Layout>(Layout::kName, Layout::kGuid);
}
