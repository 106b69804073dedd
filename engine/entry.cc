#include "engine/entry.h"

#include "core/hii_strings.h"
#include "core/hooks.h"
#include "core/post/post_services.h"
#include "core/screen/consoles.h"
#include "core/screen/text_layout.h"
#include "core/screen/text_screen.h"
#include "core/setup_data.h"
#include "core/state.h"
#include "core/variables/cache.h"
#include "engine/hook_functions.h"
#include "engine/hook_table.h"
#include "engine/post/boot_flow.h"
#include "engine/post/post_hot_keys.h"
#include "engine/post/setup_request.h"
#include "engine/post/text_popups.h"
#include "forms/browser.h"
#include "forms/build.h"
#include "forms/callbacks.h"
#include "forms/config_routing.h"
#include "forms/front_end.h"
#include "forms/text/setup_app.h"
#include "generated/strings.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/protocols/boot_logo_status.h"

namespace {

BOOT_LOGO_STATUS_PROTOCOL boot_logo_status = {RefreshBootLogoStatus};
EFI_HANDLE protocol_handle = nullptr;

// The engine can boot without its strings, so a failure is not reported.
void RegisterStrings(EFI_HANDLE image) {
  const auto* list = HandleProtocol<EFI_HII_PACKAGE_LIST_PROTOCOL>(image);
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  if (list && database) {
    database->NewPackageList(database, &list->Header, nullptr, &EngineHiiHandle);
  }
}

EFI_STATUS LoadSettings(EFI_HANDLE image) {
  if (const EFI_STATUS status = LoadSetupData(image); EFI_ERROR(status)) {
    return SetupEngineShutdown(status);
  }
  ParseSetupData();
  SetupData().screen_header = {.title_id = STR_SIGN_ON_LINE, .footer_id = STR_VERSION_LINE};
  return LoadVariableCache();
}

EFI_STATUS PublishProtocols() {
  const EFI_STATUS status = InstallProtocol(protocol_handle, &PostServices);
  if (EFI_ERROR(status)) return status;
  RemoveFormBrowser2();
  InstallProtocol(protocol_handle, &FormBrowser2);
  InstallProtocol(protocol_handle, &boot_logo_status);
  return EFI_SUCCESS;
}

EFI_STATUS StartEngine(EFI_HANDLE image) {
  if (const EFI_STATUS status = LocateHiiProtocols(); EFI_ERROR(status)) return status;
  if (const EFI_STATUS status = LoadSettings(image); EFI_ERROR(status)) return status;
  RunHook(HOOK_ENGINE_LOADED, EngineLoadedHook);
  EngineState = ENGINE_STATE::kLoaded;
  if (const EFI_STATUS status = PublishProtocols(); EFI_ERROR(status)) return status;
  return RegisterConsoleNotifications();
}

// A driver whose entry fails is unloaded, so nothing may be left that points into it.
void Withdraw() {
  UninstallSetupRequestProtocol();
  if (protocol_handle != nullptr) {
    UninstallProtocol(protocol_handle, &boot_logo_status);
    UninstallProtocol(protocol_handle, &FormBrowser2);
    UninstallProtocol(protocol_handle, &PostServices);
    protocol_handle = nullptr;
  }
  if (EngineHiiHandle != nullptr && Hii.database != nullptr) {
    Hii.database->RemovePackageList(Hii.database, std::exchange(EngineHiiHandle, nullptr));
  }
}

}  // namespace

void InstallEngineCalls() {
  InstallEngineHookTable();
  InstallPostEngine({
      .run_boot_flow = PostRunBootFlow,
      .poll_hot_keys = PollPostHotKeys,
      .start_hot_key_poll = StartHotKeyPoll,
      .message_box = ShowSimpleMessageBox,
      .info_box = ShowInfoBox,
      .select_from_list = PopupSelectList,
      .message_box_with_options = ShowTextMessageBox,
      .callback_popup = ShowCallbackPopup,
      .text_entry_popup = ShowTextEntryPopup,
  });
  InstallConfigRouting();
}

EFI_STATUS SetupEngineEntry(EFI_HANDLE image) {
  InstallEngineCalls();
  RegisterStrings(image);
  const EFI_STATUS status = StartEngine(image);
  if (EFI_ERROR(status)) {
    DebugPrint("Vorn Setup could not start: %r\n", status);
    Withdraw();
  }
  return status;
}

EFI_STATUS SetupEngineShutdown(EFI_STATUS status) {
  ShutDownTextSetupApp(/*in_use=*/BootFlowNesting() > 2);
  CallbackAllInteractive(ENGINE_CALLBACK_ACTION::kFormClose);
  FreeVariableCaches();
  FreeFormDatabase();
  FreeGlyphWidthTable();
  ResetConsole();
  ClearConsole();
  return status;
}
