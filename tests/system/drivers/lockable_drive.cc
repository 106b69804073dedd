// Gives the SATA disk ATA security. Its passwords outlast a reset in the variable
// "DrivePasswords": the user password and the master password, each terminated.

#include "tests/system/drivers/lockable_drive.h"

#include "platform/debug.h"
#include "platform/variable.h"
#include "tests/system/drivers/whole_disk.h"

namespace {

constexpr char16_t kPasswordsName[] = u"DrivePasswords";

void RecordChange(const LockableDrive& drive) {
  const std::string passwords = drive.user_password + '\0' + drive.master_password + '\0';
  WriteVariable(kPasswordsName, drive.kGuid, kStoredBootOnly, BytesOf(passwords));
  DebugPrint("Drive: %a\n", drive.frozen ? "frozen" : drive.locked ? "locked" : "open");
}

}  // namespace

EFI_STATUS DriverMain(EFI_HANDLE /*image*/) {
  const Buffer stored = ReadVariableToBuffer(kPasswordsName, LockableDrive::kGuid);
  ByteReader in(stored.bytes());
  const std::string user(in.TerminatedAscii());
  static LockableDrive drive(user, std::string(in.TerminatedAscii()));
  drive.bus = LockableDrive::Bus::kIde;
  drive.on_change = RecordChange;

  EFI_HANDLE disk = FindWholeDisk(kSataNode);
  // The board has found the partitions already; a locked drive would not have shown them.
  if (drive.locked) gBS->DisconnectController(disk, nullptr, nullptr);
  GateReads(disk, [] { return !drive.locked; });
  InstallProtocol<HDD_SECURITY_PROTOCOL>(disk, &drive);
  return InstallProtocol(disk, drive.kDriveReadyGuid, nullptr);
}
