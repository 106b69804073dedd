// One run of the graphical setup, from the engine's call to the return or the reset.

#include "app/session/graphical_setup.h"

#include "app/advanced/advanced_page.h"
#include "app/dialogs/edit_box_dialog.h"
#include "app/dialogs/list_popup.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/progress_popup.h"
#include "app/per_run.h"
#include "app/session/exit_actions.h"
#include "app/session/main_setup.h"
#include "app/session/pointer_device.h"
#include "app/session/screen_handover.h"
#include "app/theme.h"
#include "core/boot/menu.h"
#include "core/hii_strings.h"
#include "core/hooks.h"
#include "core/passwords.h"
#include "core/post/post_services.h"
#include "core/screen/text_screen.h"
#include "core/sign_on.h"
#include "core/state.h"
#include "core/variables/cache.h"
#include "engine/boot/boot_menu.h"
#include "engine/entry.h"
#include "engine/variables/data_access.h"
#include "forms/changes.h"
#include "forms/driver_call.h"
#include "forms/front_end.h"
#include "generated/strings.h"
#include "platform/board_variables.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/protocols/image_provider.h"
#include "toolkit/loop/input_manager.h"
#include "toolkit/render/renderer.h"
#include "toolkit/screen.h"
#include "toolkit/text/fonts.h"
#include "toolkit/widgets/edit_box.h"

namespace {

// The first is the default.
constexpr EFI_GUID kFontFiles[] = {theme::kRegularFont, theme::kMediumFont, theme::kLightFont};
constexpr EFI_GUID kSetupEnteredEvent = Guid("71202EEE-5F53-40D9-AB3D-9E0C26D96657");

UpdateUtilityEntry update_utility = [] { return EFI_NOT_READY; };

// The first mode as wide as the design. Without one, the design is scaled to the mode in use.
void SelectSetupGraphicsMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& display) {
  for (uint32_t mode = 0;; ++mode) {
    size_t size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
    if (EFI_ERROR(display.QueryMode(&display, mode, &size, &info))) return;
    if (PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION>(info)->HorizontalResolution == kDesignWidth) {
      if (mode != display.Mode->Mode) display.SetMode(&display, mode);
      return;
    }
  }
}

void LoadSetupFonts() {
  for (const EFI_GUID& file : kFontFiles) {
    if (Buffer font = ReadFvFileSection(file); !font.empty()) AddUiFont(file, std::move(font));
  }
}

// Keeps the setup's images loaded. Without the provider they show as placeholders.
class ImagePackage {
 public:
  ImagePackage() {
    if (provider_ != nullptr) provider_->LoadPackage(&ImageFileGuid);
  }
  ImagePackage(const ImagePackage&) = delete;
  ImagePackage& operator=(const ImagePackage&) = delete;
  ~ImagePackage() {
    if (provider_ != nullptr) provider_->ReleasePackage(&ImageFileGuid);
  }

 private:
  IMAGE_PROVIDER_PROTOCOL* provider_ = LocateProtocol<IMAGE_PROVIDER_PROTOCOL>();
};

EFI_STATUS GraphicalMessageBox(const char16_t* title, const char16_t* text, ButtonLayout layout,
                               uint8_t* choice) {
  constexpr uint8_t kButtonBits = 0x0F;  // The others align the text on the text screen.
  const uint8_t result =
      ShowMessageBoxText(title != nullptr ? title : u"", text != nullptr ? text : u"",
                         static_cast<ButtonLayout>(static_cast<uint8_t>(layout) & kButtonBits));
  if (choice != nullptr) *choice = result;
  return EFI_SUCCESS;
}

// Meanwhile, the popups of the POST services are the graphical ones, for every driver.
class GraphicalPostServices {
 public:
  GraphicalPostServices() {
    PostServices.MessageBox = GraphicalMessageBox;
    PostServices.ProgressStart = [](size_t, size_t, size_t, size_t, size_t) { return EFI_SUCCESS; };
    PostServices.ProgressStep = [] { return EFI_SUCCESS; };
    PostServices.SelectFromList = RunListPopup;
    PostServices.CallbackPopup = ProgressService;
  }
  GraphicalPostServices(const GraphicalPostServices&) = delete;
  GraphicalPostServices& operator=(const GraphicalPostServices&) = delete;
  ~GraphicalPostServices() { PostServices = engine_services_; }

 private:
  const POST_SERVICES_PROTOCOL engine_services_ = PostServices;
};

// Run before the menu is shown. Counts as entering setup, so it may ask for the password.
EFI_STATUS InitBootMenuList() {
  SignalSetupEntered();
  // Once setup has built its pages, the cache holds the user's unsaved changes.
  if (!FirstEntryDoneFlag) {
    PublishBootMenuEntryCount();
    if (const EFI_STATUS status = LoadVariableCache(); EFI_ERROR(status)) return status;
  }
  ScreenGeometry = TextGeometry();
  return EFI_SUCCESS;
}

// Sets SelectedBootMenuIndex, or SetupEntryRequested for the list's last line.
void ChooseBootMenuEntry() {
  const std::vector<uint16_t> entries = ListOfferedBootMenuEntries();
  std::vector<std::u16string> lines;
  lines.reserve(entries.size() + 1);
  for (const uint16_t entry : entries) lines.emplace_back(GetBootMenuEntryName(entry));
  lines.push_back(GetHiiString(STR_ENTER_SETUP));

  SelectedBootMenuIndex = 0;
  ShowBlankPage();
  const std::optional<size_t> line = RunListPopupModal(GetHiiString(STR_SELECT_BOOT_DEVICE),
                                                       GetHiiString(STR_BOOT_MENU_HELP), lines);
  if (!line) {
    RunHook(HOOK_BEFORE_BOOT);
  } else if (*line < entries.size()) {
    SelectedBootMenuIndex = entries[*line];
  } else {
    SetupEntryRequested = true;
  }
}

// Returns when the user wants setup, or when nothing could be booted.
void RunGuiBootMenu() {
  SetupEntryRequested = false;
  InitBootMenuList();
  ChooseBootMenuEntry();
  const ScreenHandover handover;
  RunHook(HOOK_AFTER_BOOT_MENU, BootSelectedMenuEntry);
  SetupEntryRequested = true;
}

void OpenFirstScreen() {
  const EFI_BOOT_MODE mode = GetBootMode();
  if (mode == BOOT_ON_FLASH_UPDATE || mode == BOOT_IN_RECOVERY_MODE) {
    ShowBlankPage();
    OpenUpdateUtility();
  } else {
    EnterMainSetup();
  }
  const std::optional<EnterLumoUpdate> request = ReadBoardVariable<EnterLumoUpdate>();
  if (request && request->requested == 1) OpenUpdateUtility();
}

void RunGuiSession() {
  LoadSetupFonts();
  const GraphicalPostServices post_services;
  if (EngineState == ENGINE_STATE::kBootMenuRequested) RunGuiBootMenu();
  EngineState = ENGINE_STATE::kSetupRunning;
  OpenFirstScreen();
  GetInputManager().RunMainLoop();
}

EFI_STATUS RunOnDisplay(EFI_GRAPHICS_OUTPUT_PROTOCOL& display, POINTER_CURSOR_PROTOCOL& pointer) {
  const ImagePackage images;
  if (const EFI_STATUS status = StartToolkit(&display); EFI_ERROR(status)) return status;
  CPointerDevice device(pointer, GetScreenElement()->width(), GetScreenElement()->height());
  GetInputManager().SetPointerDevice(&device);
  RunGuiSession();
  PerRunBase::ResetAll();
  StopToolkit();
  ClearGraphicsScreen();
  return EFI_SUCCESS;
}

void ResetAfterSetup() {
  constexpr uint16_t kResetControlPort = 0xCF9;
  constexpr uint8_t kPowerCycle = 0x08;
  constexpr uint8_t kFullReset = 0x0E;
  RunHook(HOOK_BEFORE_SETUP_RESET);
  // Board code sets that bit when its new settings need the power to be cycled.
  if (hw::In8(kResetControlPort) & kPowerCycle) hw::Out8(kResetControlPort, kFullReset);
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

EFI_STATUS StartGraphicalSetup() {
  auto* display = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  auto* pointer = LocateProtocol<POINTER_CURSOR_PROTOCOL>();
  if (display == nullptr || pointer == nullptr) return EFI_NOT_FOUND;
  SelectSetupGraphicsMode(*display);
  const EFI_STATUS status = RunOnDisplay(*display, *pointer);
  if (std::exchange(FirstEntryDoneFlag, false)) SetupEngineShutdown(EFI_SUCCESS);
  if (ResetPendingFlag) ResetAfterSetup();
  return status;
}

}  // namespace

EFI_STATUS RunGraphicalSetup() {
  StopHotKeyTimer();
  GraphicalSetupActive = true;
  UpdateVersionStrings();
  const EFI_STATUS status = StartGraphicalSetup();
  GraphicalSetupActive = false;
  return status;
}

void SignalSetupEntered() {
  constexpr uint32_t kUserSetupCode = 0x03050007;
  static bool signalled = false;
  if (std::exchange(signalled, true)) return;

  SignalNamedEvent(kSetupEnteredEvent);
  RunHook(HOOK_SETUP_ENTRY, CheckSetupPassword);
  // The password prompt is on the text screen, which may have changed the mode.
  if (GetScreenElement() != nullptr) {
    SelectSetupGraphicsMode(*LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>());
    GetRenderer().InvalidateScreen();
  }
  SignalNamedEvent(kSetupEnteredEvent);
  ReportStatusCode(EFI_PROGRESS_CODE, kUserSetupCode);
}

void InstallGraphicalSetup() {
  InstallFormsFrontEnd({
      .run_setup = RunGraphicalSetup,
      .build_rows = BuildFormRows,
      .go_to_page = GoToFormPage,
      .rebind_pages = RebindFormPages,
      .drop_tab = DropFormTab,
      .control_refreshed = OnControlRefreshed,
      .confirm_reset_without_saving = ConfirmResetWithoutSaving,
      .confirm_save_and_exit = ConfirmSaveAndExit,
      .confirm_exit_without_saving = ConfirmExitWithoutSaving,
      .go_back_or_confirm_exit = GoBackOrConfirmExit,
      .run_exit_action = RunExitAction,
  });
  InstallMainLoopCalls({
      .map_key = RunKeyActionHook,
      .show_pending_page = ShowPendingPage,
      .end_of_pass = ApplyFormPackageChanges,
  });
  // A driver may draw on the text console while it is called.
  InstallForeignDrawCount(CallbackContext::FinishedCalls);
  InstallSetupEditBox(ShowEditBoxDialog, GetEditBoxActivity);
}

void InstallUpdateUtilityEntry(UpdateUtilityEntry open) { update_utility = open; }

EFI_STATUS OpenUpdateUtility() { return update_utility(); }
