// Drives with ATA security: unlocking at power-on, passwords in setup, freezing before a boot.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/uefi/base.h"

struct FORM_CONTROL;

// The variable "IDESecDev", which the drive security page shows. Flags are 0 or 1.
struct HDD_SECURITY_RECORD {
  static constexpr char16_t kName[] = u"IDESecDev";
  static constexpr EFI_GUID kGuid = Guid("3DD0DE67-02D7-4129-914A-9F377CC34B0D");

  uint16_t drive_count;
  // The rest is about the current drive.
  uint16_t supported;
  uint16_t enabled;
  uint16_t locked;
  uint16_t frozen;
  uint16_t user_password_set;
  uint16_t master_password_set;
  uint16_t master_password_editable;
  uint16_t master_password_fixed;
  char16_t user_password[32];
  char16_t master_password[32];
};
static_assert(offsetof(HDD_SECURITY_RECORD, user_password) == 18);
static_assert(sizeof(HDD_SECURITY_RECORD) == 146);

// From now on, asks for the password of each locked drive as it appears.
void RegisterHddUnlockNotify();

// Fills in the state of a drive and makes it the one that the functions below work on.
void GetHddSecurityStatus(HDD_SECURITY_RECORD& record, uint16_t drive);

// GetHddSecurityStatus on the cached record: for another drive, and for the current one again.
void SelectHddDrive(uint16_t drive);
void RefreshHddSecurityRecord();

// GetHddSecurityStatus on the stored record. Returns the drive's label, an engine string.
uint16_t UpdateIdeSecDevVariable(uint16_t drive);

// Succeeds when the drive has the password that the control stands for, so that the user has to
// give it before changing it; EFI_UNSUPPORTED when not, EFI_NOT_FOUND without the record.
EFI_STATUS CheckHddPasswordControl(const FORM_CONTROL& control);

// The same, and the drive must accept `text` as that password.
EFI_STATUS CheckHddPasswordControl(const FORM_CONTROL& control, std::u16string_view text);

// Sets the control's password; an empty text clears it. EFI_UNSUPPORTED when the control is no
// drive password, EFI_DEVICE_ERROR when the drive refuses.
EFI_STATUS ApplyHddPasswordControl(const FORM_CONTROL& control, std::u16string_view text);

// Keeps whatever runs next from changing a drive's passwords, and forgets the ones that were typed.
void FreezeHddSecurity();
