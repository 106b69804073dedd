// The two setup passwords: their record, their encoding, and the checks at boot and at setup entry.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/secret.h"
#include "platform/uefi/base.h"

struct FORM_CONTROL;

inline constexpr size_t kMaxPasswordLength = 20;

enum class QuietBoot : uint8_t { kOff = 0, kLogo = 1, kNativeResolutionLogo = 2 };

#pragma pack(push, 1)
struct PASSWORD_RECORD {
  // Encoded or plain upper-case text, zero-filled; all zero when the password is not set.
  using Field = std::array<uint8_t, kMaxPasswordLength * sizeof(char16_t)>;

  static constexpr char16_t kName[] = u"OLMKESTSetup";
  static constexpr EFI_GUID kGuid = Guid("C811FA38-42C8-4579-A9BB-60E94EDDFB34");

  Field user;           // Asked at boot.
  Field administrator;  // Asked at setup entry.
  QuietBoot quiet_boot;
};
#pragma pack(pop)
static_assert(sizeof(PASSWORD_RECORD) == 81);

struct PasswordState {
  bool user_set = false;
  bool administrator_set = false;
};

enum class ACCESS_LEVEL : uint32_t {
  kNone = 0,           // No prompt has been passed yet.
  kUser = 1,           // The user password was typed although there is an administrator password.
  kAdministrator = 2,  // Full access.
};
inline ACCESS_LEVEL AccessLevel = ACCESS_LEVEL::kNone;

// Sets the level and tells the forms about it through the SystemAccess variable.
EFI_STATUS SetSystemAccess(ACCESS_LEVEL level);

// From the working cache, else from the variable.
std::optional<PASSWORD_RECORD> ReadPasswordRecord();
// The record's quiet-boot byte, which a longer record holds too; kOff without one.
QuietBoot ReadQuietBootMode();
PasswordState GetPasswordState();
// Whether a password question holds a password.
bool ControlStringIsSet(const FORM_CONTROL& control);

// The default of HOOK_ENCODE_PASSWORD. An encoding, not a hash: it can be reversed.
void EncodePassword(std::span<char16_t> text);
// The stored form of a password, exactly `width` bytes long; all zero for an empty text.
SecretBytes EncodePasswordCopy(std::u16string_view text, size_t width);

// The level that a typed password gives; kNone when it is wrong.
ACCESS_LEVEL MatchPassword(std::u16string_view typed);

// Neither check returns after three wrong passwords. The first tells whether it drew a prompt.
bool CheckBootPassword();
void CheckSetupPassword();
// Runs HOOK_BOOT_PASSWORD, or CheckBootPassword where the table lacks it. True when any function
// in the chain drew a prompt.
bool RunBootPasswordHook();
