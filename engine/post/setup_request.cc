#include "engine/post/setup_request.h"

#include <vector>

#include "core/boot/menu.h"
#include "core/devices/hdd_security.h"
#include "core/hii_strings.h"
#include "core/hooks.h"
#include "core/passwords.h"
#include "core/post/post_services.h"
#include "core/screen/layout_defaults.h"
#include "core/screen/text_screen.h"
#include "engine/boot/boot_menu.h"
#include "engine/post/post_hot_keys.h"
#include "generated/strings.h"
#include "platform/firmware.h"
#include "platform/protocols/setup_request.h"
#include "platform/protocols/setup_request_peer.h"
#include "platform/variable.h"

namespace {

constexpr EFI_GUID kCheckUserPasswordGuid = Guid("EF08280A-BC68-491B-AB3B-592562DAE583");
constexpr EFI_GUID kBootMenuShownGuid = Guid("B540A530-6978-4DA7-91CB-7207D764D262");
constexpr uint32_t kBootMenuShownMark = 0x55AA55AA;

SETUP_REQUEST_PROTOCOL setup_request = {QuerySetupRequest, StopHotKeyPoll, FreezeHddSecurity};
EFI_HANDLE setup_request_handle = nullptr;
const SETUP_REQUEST_PEER_PROTOCOL* SetupRequestPeer = nullptr;

// One item for each entry, so that both are numbered alike, and "Enter Setup" last.
std::vector<LIST_POPUP_ITEM> BuildBootMenuItems() {
  const uint16_t entries = CountBootMenuEntries();
  std::vector<LIST_POPUP_ITEM> items(entries + 1);
  for (uint16_t entry = 0; entry < entries; ++entry) {
    items[entry].text = IsBootMenuEntryOffered(entry)
                            ? AddStringAllLanguages(kEnginePackage, GetBootMenuEntryName(entry))
                            : LIST_POPUP_ITEM::kHiddenText;
  }
  items.back().text = STR_ENTER_SETUP;
  return items;
}

}  // namespace

EFI_STATUS InstallSetupRequestProtocol() {
  const EFI_STATUS status = InstallProtocol(setup_request_handle, &setup_request);
  SetupRequestPeer = LocateProtocol<SETUP_REQUEST_PEER_PROTOCOL>();
  return status;
}

void UninstallSetupRequestProtocol() {
  if (setup_request_handle != nullptr) UninstallProtocol(setup_request_handle, &setup_request);
  setup_request_handle = nullptr;
}

EFI_STATUS QuerySetupRequest(bool* setup_requested, uint32_t* pending_boot_flow) {
  if (setup_requested == nullptr || pending_boot_flow == nullptr) return EFI_INVALID_PARAMETER;
  RunPostHotKeysHook();
  *setup_requested = SetupEntryRequested;
  *pending_boot_flow = static_cast<uint32_t>(PendingBootFlow);
  return *setup_requested || *pending_boot_flow != 0 ? EFI_SUCCESS : EFI_NOT_READY;
}

bool CheckUserPasswordHook() {
  const bool waived =
      SetupRequestPeer != nullptr && SetupRequestPeer->may_skip_password != 0 &&
      SetupRequestPeer->password_required != 1 &&
      ReadVariable<uint8_t>(u"CheckUserPSW", kCheckUserPasswordGuid).value_or(0) == 0;
  return !waived && CheckBootPassword();
}

void MarkBootMenuShown() {
  WriteVariable(u"BbsPopupCalled", kBootMenuShownGuid, kVolatileBootOnly,
                AsBytes(kBootMenuShownMark));
  BootSelectedMenuEntry();
}

EFI_STATUS BootMenuPopup() {
  auto* services = LocateProtocol<POST_SERVICES_PROTOCOL>();
  if (services == nullptr) return EFI_NOT_FOUND;
  ClearTextScreen();
  SetTextColorsDefault();

  std::vector<LIST_POPUP_ITEM> items = BuildBootMenuItems();
  SelectedBootMenuIndex = 0;
  uint16_t chosen = 0;
  const EFI_STATUS status =
      services->SelectFromList(EngineHiiHandle, STR_SELECT_BOOT_DEVICE, STR_BOOT_MENU_HELP,
                               items.data(), static_cast<uint16_t>(items.size()), &chosen);
  if (status == EFI_ABORTED) {
    RunHook(HOOK_BEFORE_BOOT);
  } else if (!EFI_ERROR(status) && chosen == items.size() - 1) {
    SetupEntryRequested = true;
  } else if (!EFI_ERROR(status)) {
    SelectedBootMenuIndex = chosen;
  }

  PendingBootFlow = BootFlow::kNormal;
  WriteBootFlow(BootFlow::kNormal);
  return status;
}
