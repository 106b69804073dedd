#include "engine/boot/launch.h"

#include "core/boot/legacy_bios.h"
#include "core/boot/legacy_order.h"
#include "core/boot/menu.h"
#include "core/boot/options.h"
#include "core/boot/short_paths.h"
#include "core/devices/driver_health.h"
#include "core/devices/hdd_security.h"
#include "core/hooks.h"
#include "core/post/boot_failure.h"
#include "core/post/boot_flow_variable.h"
#include "core/screen/boot_logo_table.h"
#include "core/screen/consoles.h"
#include "core/screen/graphics_screen.h"
#include "core/screen/image_placement.h"
#include "core/screen/text_screen.h"
#include "core/state.h"
#include "engine/boot/shell_watch.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/protocols/pre_boot_callback.h"
#include "platform/uefi/block.h"
#include "platform/uefi/console.h"
#include "platform/uefi/file.h"
#include "platform/variable.h"

namespace {

constexpr uint32_t kReadyToBootCode = 0x03051001;
constexpr uint32_t kBootOptionLoadErrorCode = 0x03051002;
constexpr uint32_t kBootOptionFailedCode = 0x03051003;

// "BootCurrent" exists for as long as this does.
class ScopedBootCurrent {
 public:
  explicit ScopedBootCurrent(uint16_t number) {
    WriteVariable(kBootCurrentName, kGlobalVariableGuid, kVolatileRuntime, AsBytes(number));
  }
  ScopedBootCurrent(const ScopedBootCurrent&) = delete;
  ScopedBootCurrent& operator=(const ScopedBootCurrent&) = delete;
  ~ScopedBootCurrent() { DeleteVariable(kBootCurrentName, kGlobalVariableGuid); }
};

void ReportFailure(ReportFailures report, uint32_t code) {
  if (report == ReportFailures::kYes) ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, code);
}

// --- Legacy boot ---

void LeaveGraphicsMode() {
  auto* console = LocateProtocol<CONSOLE_MODE_PROTOCOL>();
  ConsoleMode mode = ConsoleMode::kText;
  if (!console || EFI_ERROR(console->GetMode(console, &mode)) || mode == ConsoleMode::kText) return;
  SetConsoleMode(ConsoleMode::kText);
  InvalidateBootLogoTable();
}

void PrepareLegacyBoot() {
  RunHook(HOOK_BEFORE_LEGACY_BOOT);
  RemoveBootLogoTable();
}

EFI_STATUS LaunchLegacy(const DevicePath& path) {
  LeaveGraphicsMode();
  PrepareLegacyBoot();
  EFI_STATUS status = LocateLegacyBios();
  if (!EFI_ERROR(status)) {
    status = LegacyBios->LegacyBoot(LegacyBios, path.get(), 0, nullptr);
    ShowSecurityViolation(status);
  }
  RunHook(HOOK_AFTER_LEGACY_BOOT);
  SignalNamedEvent(BOOT_ATTEMPT_RETURNED_EVENT);
  return status;
}

// --- Loading a UEFI image ---

EFI_STATUS LoadAndTell(const DevicePath& path, EFI_HANDLE& image) {
  const EFI_STATUS status = LoadBootImage(path, image);
  ShowBootFailureMessage(status);
  return status;
}

// The file system of a path that names a device rather than a file on it.
EFI_HANDLE FindDefaultFileSystem(const DevicePath& path) {
  if (EFI_HANDLE usb = FindUsbShortFormFileSystem(path)) return usb;
  DevicePath rest;
  EFI_HANDLE own = path.Locate(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, &rest);
  return own && rest.empty() ? own : FindPartitionWithLoader(path);
}

// A read makes the driver notice that the medium was changed.
void TouchMedium(EFI_HANDLE device) {
  auto* block_io = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(device);
  if (!block_io) return;
  if (Buffer block = Buffer::Allocate(block_io->Media->BlockSize)) {
    block_io->ReadBlocks(block_io, block_io->Media->MediaId, 0, block.size(), block.data());
  }
}

EFI_STATUS LoadDefaultLoader(const DevicePath& path, EFI_HANDLE& image) {
  EFI_HANDLE file_system = FindDefaultFileSystem(path);
  if (!file_system) return EFI_NOT_FOUND;
  const std::optional<DevicePath> loader = BuildFileDevicePath(file_system, kRemovableMediaLoader);
  if (!loader) return EFI_NOT_FOUND;
  TouchMedium(file_system);
  return LoadAndTell(*loader, image);
}

EFI_STATUS LoadOptionImage(const DevicePath& option_path, EFI_HANDLE& image) {
  const std::optional<DevicePath> path =
      IsHardDriveShortForm(option_path) ? ExpandHardDriveDevicePath(option_path) : option_path;
  if (!path) return EFI_NOT_FOUND;

  EFI_STATUS status = LoadAndTell(*path, image);
  if (EFI_ERROR(status) && !EFI_ERROR(BootDriverHealthCheck(*path))) {
    status = LoadAndTell(*path, image);
  }
  return EFI_ERROR(status) ? LoadDefaultLoader(*path, image) : status;
}

// --- Running it ---

// The operating system goes on showing the logo, so it must find the logo's mode.
void RestoreLogoResolution() {
  if (LogoScreenResolution.width != 0 && LogoScreenResolution.height != 0 &&
      LogoScreenResolution != GetGraphicsResolution()) {
    SetClosestGraphicsMode(LogoScreenResolution);
  }
}

void AnnounceImageStart() {
  RunHook(HOOK_BEFORE_UEFI_BOOT);
  RestoreLogoResolution();
  SignalNamedEvent(BOOT_IMAGE_STARTING_EVENT);
  WatchForShellStart();
}

// Leaves a clean console for the next message or attempt, whatever the image has done to it.
void ResetScreenAfterFailure() {
  ClearConsole(kBrightAttribute);
  InvalidateScreenShadow();
  MarkAllRowsDirty();
}

EFI_STATUS RunImage(EFI_HANDLE image, ByteSpan load_options) {
  if (gST->ConOut) gST->ConOut->EnableCursor(gST->ConOut, false);
  if (auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image)) {
    loaded->LoadOptions = load_options.empty() ? nullptr : load_options.data();
    loaded->LoadOptionsSize = static_cast<uint32_t>(load_options.size());
  }
  AnnounceImageStart();
  const EFI_STATUS status = gBS->StartImage(image, nullptr, nullptr);

  StopShellWatch();
  RunHook(HOOK_AFTER_UEFI_BOOT);
  SignalNamedEvent(BOOT_ATTEMPT_RETURNED_EVENT);
  ClearGraphicsScreen();
  return status;
}

EFI_STATUS LaunchImage(const DevicePath& path, ByteSpan load_options, ReportFailures report) {
  const ScopedApplicationTpl application_level;
  EFI_HANDLE image = nullptr;
  EFI_STATUS status = LoadOptionImage(path, image);
  if (EFI_ERROR(status)) {
    ReportFailure(report, kBootOptionLoadErrorCode);
    return status;
  }

  status = RunImage(image, load_options);
  if (EFI_ERROR(status)) {
    ReportFailure(report, kBootOptionFailedCode);
    ResetScreenAfterFailure();
  } else {
    InvalidateBootLogoTable();
  }
  return status;
}

// In the one-option flow the platform has its own fast way of starting the option.
EFI_STATUS LaunchThroughPlatform(bool legacy) {
  if (legacy) {
    PrepareLegacyBoot();
  } else {
    AnnounceImageStart();
  }
  const auto* platform = LocateProtocol<PRE_BOOT_CALLBACK_PROTOCOL>();
  const EFI_STATUS status = platform ? platform->Boot() : EFI_UNSUPPORTED;
  SignalNamedEvent(BOOT_ATTEMPT_RETURNED_EVENT);
  return status;
}

// Takes a copy: the started image may call setup, which may change the option list.
EFI_STATUS LaunchOption(BOOT_OPTION option) {  // NOLINT(performance-unnecessary-value-param)
  return LaunchBootDevicePath(option.path, option.optional_data, ReportFailures::kYes);
}

// Tries the path that `tail` gives on each handle with the protocol. The handles are listed anew
// after each attempt, since a started image may have added or removed some.
EFI_STATUS BootFromEach(const EFI_GUID& protocol, const DevicePath& tail) {
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (size_t index = 0; EFI_ERROR(status); ++index) {
    const std::vector<EFI_HANDLE> handles = LocateHandles(protocol);
    if (index >= handles.size()) break;
    if (const std::optional<DevicePath> device = DevicePath::OfHandle(handles[index])) {
      status = LaunchBootDevicePath(device->Append(tail), {}, ReportFailures::kNo);
    }
  }
  return status;
}

}  // namespace

EFI_STATUS LaunchBootOption(uint16_t number, std::span<const uint16_t> remaining_order) {
  const BOOT_OPTION* option = FindBootOption(number);
  if (!option) return EFI_NOT_FOUND;
  const ScopedBootCurrent current(number);
  if (ReadBootFlow() != BootFlow::kOneOption) ApplyBootOrderForLaunch(*option, remaining_order);
  return LaunchOption(*option);
}

EFI_STATUS BootFromMenuEntry(uint16_t entry) {
  RunHook(HOOK_BOOT_MENU_SELECT);
  if (BootOptions.empty()) return EFI_NOT_FOUND;
  const std::vector<BOOT_MENU_ITEM> entries = ListBootMenuEntries();
  if (entry >= entries.size()) return EFI_OUT_OF_RESOURCES;
  const auto [option, device] = entries[entry];
  if (device && EFI_ERROR(PrioritizeLegacyDevice(*device))) return EFI_UNSUPPORTED;

  const ScopedBootCurrent current(option->number);
  EFI_HANDLE mark = nullptr;
  InstallProtocol(mark, BOOT_MENU_LAUNCH_PROTOCOL, nullptr);
  const EFI_STATUS status = LaunchOption(*option);
  gBS->UninstallProtocolInterface(mark, &BOOT_MENU_LAUNCH_PROTOCOL, nullptr);
  return status;
}

EFI_STATUS BootFvFile(const EFI_GUID& name) {
  return BootFromEach(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid,
                      DevicePath().AppendNode(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH{name}));
}

EFI_STATUS BootFromFileSystems(std::u16string_view file_path) {
  return BootFromEach(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, DevicePath().AppendFile(file_path));
}

EFI_STATUS LaunchBootDevicePath(const DevicePath& path, std::span<const uint8_t> load_options,
                                ReportFailures report) {
  const bool one_option_flow = ReadBootFlow() == BootFlow::kOneOption;
  if (one_option_flow) EngineState = ENGINE_STATE::kBooting;  // That flow never goes back.
  const ScopedEngineState booting(ENGINE_STATE::kBooting);

  if (const EFI_STATUS status = SignalEventGroup(kReadyToBootEventGroup); EFI_ERROR(status)) {
    return status;
  }
  ReportStatusCode(EFI_PROGRESS_CODE, kReadyToBootCode);
  FreezeHddSecurity();

  const bool legacy = path.get()->Kind == kBbsNode;
  if (one_option_flow) return LaunchThroughPlatform(legacy);
  ScreenGeometry = TextGeometry();
  return legacy ? LaunchLegacy(path) : LaunchImage(path, load_options, report);
}
