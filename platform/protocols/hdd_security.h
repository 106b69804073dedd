// ATA security of one drive. The firmware installs an instance on each drive that has the feature.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

struct HDD_SECURITY_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("F4F63529-281E-4040-A313-C1D6766384BE");

  // The firmware installs this on a drive's handle when the drive can be asked for its state...
  static constexpr EFI_GUID kDriveReadyGuid = Guid("AD77AE29-4C20-4FDD-8504-8176619B676A");
  // ...and setup adds this once the user has had the chance to unlock it.
  static constexpr EFI_GUID kDriveCheckedGuid = Guid("1FD29BE6-70D0-42A4-A6E7-E5D10E6AC376");
  // Installed or reinstalled after each round of checks.
  static constexpr EFI_GUID kChecksDoneGuid = Guid("6DE538E4-E391-4881-806C-C8F966FBEE35");

  // GetStatus.
  static constexpr uint16_t kSupported = 0x01;
  static constexpr uint16_t kEnabled = 0x02;
  static constexpr uint16_t kLocked = 0x04;
  static constexpr uint16_t kFrozen = 0x08;
  static constexpr uint16_t kAttemptsUsedUp = 0x10;

  // GetPasswordFlags.
  static constexpr uint32_t kMasterPasswordSet = 1u << 16;
  static constexpr uint32_t kUserPasswordSet = 1u << 17;

  static constexpr size_t kMaxPasswordLength = 32;

  enum class Password : uint16_t { kUser = 0, kMaster = 1 };
  enum class Bus : uint32_t {
    kOther = 0,
    kIde = 1,       // Disk Info knows the drive's channel.
    kPortless = 2,  // The drive goes by its model alone.
  };

  EFI_STATUS (*GetStatus)(HDD_SECURITY_PROTOCOL* self, uint16_t* status);
  EFI_STATUS(*SetPassword)
  (HDD_SECURITY_PROTOCOL* self, Password which, const char* text, uint16_t revision);
  EFI_STATUS (*Unlock)(HDD_SECURITY_PROTOCOL* self, Password which, const char* text);
  EFI_STATUS (*ClearPassword)(HDD_SECURITY_PROTOCOL* self, Password which, const char* text);
  EFI_STATUS (*Freeze)(HDD_SECURITY_PROTOCOL* self);
  void* reserved5;
  EFI_STATUS (*GetPasswordFlags)(HDD_SECURITY_PROTOCOL* self, uint32_t* flags);
  void* reserved7;
  Bus bus;
  // Filled in by setup: where it keeps its count and its list of drives.
  const uint16_t* drive_count;
  const void* drive_list;
  char model[40];  // In reading order, padded with blanks.
};
static_assert(offsetof(HDD_SECURITY_PROTOCOL, bus) == 64);
static_assert(offsetof(HDD_SECURITY_PROTOCOL, drive_count) == 72);
static_assert(offsetof(HDD_SECURITY_PROTOCOL, drive_list) == 80);
