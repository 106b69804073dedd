// The reference board's boot manager. It takes the stock one's place in the emulator's firmware,
// brings the devices up, starts our volume from the board flash and hands over to the boot flow.

#include "board/boot_manager/steps.h"
#include "board/flash/board_flash.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/protocols/post_services.h"
#include "platform/uefi/console.h"
#include "platform/variable.h"

namespace board {
namespace {

struct EFI_BDS_ARCH_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("665E3FF6-46CC-11D4-9A38-0090273FC14D");

  void (*Entry)(EFI_BDS_ARCH_PROTOCOL*);
};

constexpr char kLanguages[] = "en-US;fr-FR;zh-cht;chs;ja-JP;de-DE;es-ES;ru-RU;ko-KR";
constexpr char kDefaultLanguage[] = "en-US";

void PublishLanguages() {
  WriteVariable(u"PlatformLangCodes", kGlobalVariableGuid, kVolatileRuntime, BytesOf(kLanguages));
  if (!ReadVariableToBuffer(u"PlatformLang", kGlobalVariableGuid)) {
    WriteVariable(u"PlatformLang", kGlobalVariableGuid, kStoredRuntime, BytesOf(kDefaultLanguage));
  }
}

// The dispatcher starts the volume's drivers in the order of their files.
EFI_STATUS StartVolume() {
  const std::optional<BoardFlash> flash = BoardFlash::Find();
  Buffer volume = flash ? flash->ReadVolume() : Buffer();
  if (!volume) return EFI_VOLUME_CORRUPTED;

  const auto* services =
      static_cast<EFI_DXE_SERVICES*>(FindConfigurationTable(EFI_DXE_SERVICES::kGuid));
  const size_t size = volume.size();
  EFI_HANDLE handle = nullptr;
  const EFI_STATUS status = services->ProcessFirmwareVolume(volume.Release(), size, &handle);
  return EFI_ERROR(status) ? status : services->Dispatch();
}

void PowerOn(EFI_BDS_ARCH_PROTOCOL*) {
  RouteStatusCodes();
  DebugPrint("Board: power on\n");
  // The firmware lets the language list be written only until the end of the driver phase.
  PublishLanguages();
  ConnectDevices();
  ConnectConsoles();
  RefreshBootOptions();
  ChooseBootMode();

  DebugPrint("Board: starting the volume\n");
  if (const EFI_STATUS status = StartVolume(); EFI_ERROR(status))
    DebugPrint("Board: the volume did not start: %r\n", status);

  if (const auto* post = LocateProtocol<POST_SERVICES_PROTOCOL>()) {
    DebugPrint("Board: boot flow\n");
    DebugPrint("Board: the boot flow returned: %r\n", post->RunBootFlow());
  } else {
    BootFirstLoader();
  }
  if (gST->ConOut)
    gST->ConOut->OutputString(gST->ConOut,
                              u"\r\nNothing could be booted. Please reset the machine.\r\n");
  for (;;) asm volatile("hlt");
}

}  // namespace
}  // namespace board

EFI_STATUS DriverMain(EFI_HANDLE /*image*/) {
  static board::EFI_BDS_ARCH_PROTOCOL boot_device_selection = {board::PowerOn};
  return InstallProtocol(&boot_device_selection);
}
