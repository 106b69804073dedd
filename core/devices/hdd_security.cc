#include "core/devices/hdd_security.h"

#include <algorithm>

#include "core/devices/hdd_list.h"
#include "core/form_database.h"
#include "core/hii_strings.h"
#include "core/post/post_services.h"
#include "core/screen/graphics_screen.h"
#include "core/variables/cache.h"
#include "generated/strings.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"

namespace {

using Security = HDD_SECURITY_PROTOCOL;

Event drive_arrival;
uint16_t CurrentHddDrive = 0;
bool HddSecurityFrozen = false;

void StoreRecord(const HDD_SECURITY_RECORD& record) {
  WriteVariable(record.kName, record.kGuid, kVolatileBootOnly, AsBytes(record));
}

std::optional<HDD_SECURITY_RECORD> CachedRecord() {
  HDD_SECURITY_RECORD record = {};
  if (EFI_ERROR(GetVariableCacheValue(kVarHddSecurity, 0, AsWritableBytes(record)))) {
    return std::nullopt;
  }
  return record;
}

// --- Power-on ---

bool AwaitsPrompt(const HDD_DEVICE_ENTRY& drive) { return drive.locked && !drive.prompted; }

void PromptLockedDrives() {
  if (HddSecurityFrozen || std::ranges::none_of(HddDeviceList, AwaitsPrompt)) return;
  const gfx::Bitmap screen = SaveGraphicsScreen();
  for (HDD_DEVICE_ENTRY& drive : HddDeviceList) {
    if (!AwaitsPrompt(drive)) continue;
    drive.prompted = true;
    PromptHddPassword(drive);
  }
  RestoreGraphicsScreen(screen);
}

void AnnounceChecksDone() {
  const std::vector<EFI_HANDLE> marked = LocateHandles(Security::kChecksDoneGuid);
  if (marked.empty()) {
    EFI_HANDLE handle = nullptr;
    InstallProtocol(handle, Security::kChecksDoneGuid, nullptr);
  } else {
    gBS->ReinstallProtocolInterface(marked.front(), &Security::kChecksDoneGuid, nullptr, nullptr);
  }
}

void HddSecurityInit(EFI_EVENT /*event*/, void* /*context*/) {
  if (!ReadBoardVariable<HDD_SECURITY_RECORD>()) StoreRecord({});
  const std::vector<EFI_HANDLE> ready = LocateHandles(Security::kDriveReadyGuid);
  if (ready.empty()) return;

  BuildHddDeviceList();
  PromptLockedDrives();
  HDD_SECURITY_RECORD record = {};
  record.drive_count = static_cast<uint16_t>(HddDeviceList.size());
  StoreRecord(record);

  // The partitions of a drive that was locked can only be found now.
  for (const HDD_DEVICE_ENTRY& drive : HddDeviceList) {
    gBS->ConnectController(drive.handle, nullptr, nullptr, true);
  }
  for (EFI_HANDLE handle : ready) {
    if (!HasProtocol(handle, Security::kDriveCheckedGuid)) {
      InstallProtocol(handle, Security::kDriveCheckedGuid, nullptr);
    }
  }
  AnnounceChecksDone();
}

// --- Setup ---

HddPasswordKind KindOf(const FORM_CONTROL& control) {
  return IfrStorageOffset(control) == offsetof(HDD_SECURITY_RECORD, user_password)
             ? HddPasswordKind::kUser
             : HddPasswordKind::kMaster;
}

bool ApplyHddPassword(uint16_t index, std::u16string_view text, HddPasswordKind kind) {
  const HDD_DEVICE_ENTRY* drive = GetHddSecurityDevice(index);
  if (!drive) {
    uint8_t choice = 0;
    PostServices.MessageBox(GetHiiString(STR_WARNING).c_str(),
                            GetHiiString(STR_HDD_PASSWORD_UNSUPPORTED).c_str(), ButtonLayout::kOk,
                            &choice);
    return false;
  }

  Security* security = drive->security;
  uint16_t status = 0;
  if (EFI_ERROR(security->GetStatus(security, &status)) || (status & Security::kLocked)) {
    return false;
  }
  if (text.empty()) {
    return !EFI_ERROR(security->ClearPassword(security, kind, drive->accepted_password.c_str()));
  }
  return !EFI_ERROR(security->SetPassword(security, kind, HddPassword(text).c_str(), 0));
}

}  // namespace

void RegisterHddUnlockNotify() {
  drive_arrival = Event::OnProtocol(Security::kDriveReadyGuid, HddSecurityInit);
  if (drive_arrival) drive_arrival.Signal();
}

void GetHddSecurityStatus(HDD_SECURITY_RECORD& record, uint16_t drive) {
  CurrentHddDrive = drive;
  const HDD_DEVICE_ENTRY* entry = GetHddSecurityDevice(drive);
  const uint16_t status = entry ? entry->Status() : 0;
  record.supported = (status & Security::kSupported) != 0;
  record.enabled = (status & Security::kEnabled) != 0;
  record.locked = (status & Security::kLocked) != 0;
  record.frozen = (status & Security::kFrozen) != 0;

  uint32_t flags = 0;
  if (!entry || EFI_ERROR(entry->security->GetPasswordFlags(entry->security, &flags))) return;
  record.user_password_set = (flags & Security::kUserPasswordSet) != 0;
  record.master_password_set = (flags & Security::kMasterPasswordSet) != 0;
  record.master_password_editable =
      record.locked || entry->master_used || !record.user_password_set;
  const auto board = ReadBoardVariable<SIBoardItemControl>();
  if (board && board->master_password_offered == 1) {
    record.master_password_fixed = record.master_password_set;
  }
}

void SelectHddDrive(uint16_t drive) {
  std::optional<HDD_SECURITY_RECORD> record = CachedRecord();
  if (!record) return;
  const HDD_SECURITY_RECORD before = *record;
  GetHddSecurityStatus(*record, drive);
  // This also runs after a setup password was edited, on machines without any such drive.
  if (!SameBytes(AsBytes(*record), AsBytes(before))) {
    SetVariableCacheValue(kVarHddSecurity, 0, AsBytes(*record));
  }
}

void RefreshHddSecurityRecord() { SelectHddDrive(CurrentHddDrive); }

uint16_t UpdateIdeSecDevVariable(uint16_t drive) {
  auto record = ReadBoardVariable<HDD_SECURITY_RECORD>().value_or(HDD_SECURITY_RECORD{});
  GetHddSecurityStatus(record, drive);
  StoreRecord(record);
  const HDD_DEVICE_ENTRY* entry = GetHddSecurityDevice(drive);
  return entry ? entry->label : 0;
}

EFI_STATUS CheckHddPasswordControl(const FORM_CONTROL& control) {
  const std::optional<HDD_SECURITY_RECORD> record = CachedRecord();
  if (!record) return EFI_NOT_FOUND;
  const bool set =
      record->enabled && (KindOf(control) == HddPasswordKind::kUser || record->master_password_set);
  return set ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS CheckHddPasswordControl(const FORM_CONTROL& control, std::u16string_view text) {
  if (const EFI_STATUS status = CheckHddPasswordControl(control); EFI_ERROR(status)) return status;
  HDD_DEVICE_ENTRY* drive = GetHddSecurityDevice(CurrentHddDrive);
  const bool accepted = drive && !EFI_ERROR(SubmitHddPassword(text, *drive, KindOf(control)));
  return accepted ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS ApplyHddPasswordControl(const FORM_CONTROL& control, std::u16string_view text) {
  if (control.variable != kVarHddSecurity) return EFI_UNSUPPORTED;
  return ApplyHddPassword(CurrentHddDrive, text, KindOf(control)) ? EFI_SUCCESS : EFI_DEVICE_ERROR;
}

void FreezeHddSecurity() {
  for (HDD_DEVICE_ENTRY& drive : HddDeviceList) drive.accepted_password = HddPassword();
  if (HddSecurityFrozen) return;
  for (EFI_HANDLE handle : LocateHandles<Security>()) {
    auto* security = HandleProtocol<Security>(handle);
    if (security && !EFI_ERROR(security->Freeze(security))) HddSecurityFrozen = true;
  }
}
