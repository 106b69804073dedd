// The drives that have ATA security, and the giving of their passwords.
#pragma once

#include <string_view>
#include <vector>

#include "platform/protocols/hdd_security.h"
#include "platform/secret.h"
#include "platform/uefi/hii.h"

using HddPasswordKind = HDD_SECURITY_PROTOCOL::Password;

// A password as a drive takes it: upper-case ASCII, cut to the longest that a drive holds.
class HddPassword {
 public:
  explicit HddPassword(std::u16string_view text = {});
  const char* c_str() const { return reinterpret_cast<const char*>(ascii_.data()); }

 private:
  SecretBytes ascii_;
};

struct HDD_DEVICE_ENTRY {
  // Both are 0 when the drive does not answer.
  uint16_t Status() const;
  uint32_t PasswordFlags() const;

  EFI_HANDLE handle = nullptr;
  HDD_SECURITY_PROTOCOL* security = nullptr;
  EFI_STRING_ID label = 0;  // An engine string.
  bool locked = false;
  bool prompted = false;
  bool master_used = false;
  HddPassword accepted_password;  // Clearing a password takes the old one.
};

extern std::vector<HDD_DEVICE_ENTRY> HddDeviceList;

// Brings the list up to date; the drives that are still there keep their entries.
void BuildHddDeviceList();

// Null when there is no such drive.
HDD_DEVICE_ENTRY* GetHddSecurityDevice(uint16_t drive);

// Unlocks the drive, or checks the password of one that is open. EFI_ACCESS_DENIED when wrong.
EFI_STATUS SubmitHddPassword(std::u16string_view text, HDD_DEVICE_ENTRY& drive,
                             HddPasswordKind kind);

// Asks at the text console for the user password, then for the master password.
void PromptHddPassword(HDD_DEVICE_ENTRY& drive);
