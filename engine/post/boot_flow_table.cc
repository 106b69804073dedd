#include "engine/post/boot_flow_table.h"

#include <algorithm>

#include "core/form_database.h"
#include "core/passwords.h"
#include "core/post/post_screen.h"
#include "core/post/quiet_logo.h"
#include "core/screen/consoles.h"
#include "core/screen/text_screen.h"
#include "engine/boot/launch.h"
#include "engine/post/text_popups.h"
#include "platform/board_form_ids.h"
#include "platform/firmware.h"
#include "platform/variable.h"

namespace {

constexpr EFI_GUID kTpmBootFlowGuid = Guid("B6460A49-0AC1-484F-AE58-F16EB239DB3D");
constexpr EFI_GUID kRemovableMediaTriedEvent = Guid("06449BC5-4494-4F8C-8773-1D2464C0E7EC");

// The menu is a way round the boot order, so the user password alone does not open it.
EFI_STATUS BootFlowRequestSetup(const BOOT_FLOW_ENTRY& /*row*/) {
  const PasswordState passwords = GetPasswordState();
  if (passwords.user_set && (!passwords.administrator_set || AccessLevel == ACCESS_LEVEL::kUser)) {
    return EFI_SUCCESS;
  }
  EngineState = ENGINE_STATE::kBootMenuRequested;
  SetupEntryRequested = true;
  return EFI_SUCCESS;
}

EFI_STATUS BootStoredOptionCallback(const BOOT_FLOW_ENTRY& /*row*/) {
  if (!StoredBootOption) return EFI_NOT_FOUND;
  RunBootPasswordOnce();
  return LaunchBootOption(*StoredBootOption);
}

EFI_STATUS StayInBootFlowCallback(const BOOT_FLOW_ENTRY& /*row*/) {
  PendingBootFlow = BootFlow::kOneOption;
  return EFI_SUCCESS;
}

constexpr BOOT_FLOW_ENTRY::Page kMainPage{0x0001, 0, kFormMain};
constexpr BOOT_FLOW_ENTRY::Page kErrorPage{0xF00C, 0, 1};
constexpr BOOT_FLOW_ENTRY::Page kRecoveryPage{0x0040, 0, 1};
constexpr BOOT_FLOW_ENTRY::Page kSecurityPage{0x0079, 0, 1};

BOOT_FLOW_ENTRY boot_flow_table[] = {
    {.value = BootFlow::kNormal},
    {.value = BootFlow::kFirmwareUpdate, .page = kMainPage},
    {.value = BootFlow::kFirmwareUpdateResume, .page = kMainPage},
    {.value = BootFlow::kError, .page = kErrorPage, .may_boot = false},
    {.value = BootFlow::kRecovery, .page = kRecoveryPage},
    {.value = BootFlow::kSecurity, .page = kSecurityPage},
    {.value = BootFlow::kFirmwareUi, .page = kMainPage},
    {.value = BootFlow::kOemBadge, .callback = DrawOemBadgeLogo},
    {.value = BootFlow::kStoredOption, .callback = BootStoredOptionCallback},
    {.value = BootFlow::kBootMenu, .callback = BootFlowRequestSetup},
    {.value = BootFlow::kOemHotKey},
    {.value = BootFlow::kNoSetup, .fallback_retries = true, .stay = true},
    {.value = BootFlow::kOneOption,
     .fallback_boots_default_path = true,
     .stay = true,
     .callback = StayInBootFlowCallback},
};

BOOT_FLOW_ENTRY* FindRow(BootFlow value) {
  BOOT_FLOW_ENTRY* row = std::ranges::find(boot_flow_table, value, &BOOT_FLOW_ENTRY::value);
  return row == std::end(boot_flow_table) ? nullptr : row;
}

// A TPM request takes precedence.
const BOOT_FLOW_ENTRY* CurrentRow() {
  const BootFlow tpm =
      ReadVariable<BootFlow>(u"TPMBootFlow", kTpmBootFlowGuid).value_or(BootFlow::kNormal);
  return FindRow(tpm != BootFlow::kNormal ? tpm : ReadBootFlow());
}

bool NamesPage(const BOOT_FLOW_ENTRY& row) { return row.page.formset_class != 0; }

// A row's callback, which may be the board's, answers with a status, and two of them decide.
BootFlowOutcome OutcomeOfCallback(EFI_STATUS status) {
  if (status == EFI_UNSUPPORTED) return BootFlowOutcome::kStayInSetup;
  return status == EFI_NOT_STARTED ? BootFlowOutcome::kBootWithoutWaiting
                                   : BootFlowOutcome::kWaitAsUsual;
}

void ShowRowMessage(const BOOT_FLOW_ENTRY& row) {
  SetConsoleMode(ConsoleMode::kText);
  ResetConsole();
  AdoptConsoleGeometry();
  ClearTextScreen();
  ShowBootFlowMessage(row.message, row.message_seconds);
}

}  // namespace

BootFlowOutcome RunBootFlowEntry() {
  const BOOT_FLOW_ENTRY* row = CurrentRow();
  if (row == nullptr) return BootFlowOutcome::kWaitAsUsual;

  const EFI_STATUS status = row->callback ? row->callback(*row) : EFI_SUCCESS;
  if (row->message != 0) ShowRowMessage(*row);
  if (NamesPage(*row)) SelectBootFlowPage(*row);
  if (row->stay) {
    SetupEntryRequested = false;
    return BootFlowOutcome::kBootWithoutWaiting;
  }
  return row->may_boot ? OutcomeOfCallback(status) : BootFlowOutcome::kStayInSetup;
}

bool RunBootFlowFallback() {
  const BOOT_FLOW_ENTRY* row = CurrentRow();
  if (row == nullptr) return false;

  if (NamesPage(*row)) {
    SelectBootFlowPage(*row);
    return true;
  }
  if (row->fallback_boots_default_path) {
    BootFromFileSystems(kRemovableMediaLoader);
    SignalNamedEvent(kRemovableMediaTriedEvent);
    BootFvFile(kShellFileGuid);
  }
  return row->fallback_retries;
}

void SelectBootFlowPage(const BOOT_FLOW_ENTRY& row) {
  const FORM_PAGE* page =
      FindFormPage(row.page.formset_class, row.page.formset_subclass, row.page.form_id);
  if (page == nullptr) return;
  SetupStartPage = page->number;
  SetupEntryRequested = true;
}

void SetOemHotKeyCallback(BootFlowCallback callback) {
  FindRow(BootFlow::kOemHotKey)->callback = callback;
}
