// A driver whose controller, the USB stick's volume, cannot be read until it has been repaired.

#include "platform/debug.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/driver_health.h"
#include "platform/uefi/file.h"
#include "tests/system/drivers/whole_disk.h"

namespace {

EFI_HANDLE stick = nullptr;
bool repaired = false;

EFI_STATUS GetHealthStatus(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child,
                           EFI_DRIVER_HEALTH_STATUS* status, EFI_DRIVER_HEALTH_HII_MESSAGE**,
                           void**) {
  if (child || (controller && controller != stick)) return EFI_UNSUPPORTED;
  *status = repaired ? EfiDriverHealthStatusHealthy : EfiDriverHealthStatusRepairRequired;
  return EFI_SUCCESS;
}

EFI_DRIVER_HEALTH_PROTOCOL health = {
    .GetHealthStatus = GetHealthStatus,
    .Repair =
        [](auto...) {
          repaired = true;
          DebugPrint("Health: repaired\n");
          return EFI_SUCCESS;
        },
};

EFI_COMPONENT_NAME2_PROTOCOL names = {
    .GetDriverName =
        [](auto*, const char*, const char16_t** name) {
          *name = u"Ailing storage driver";
          return EFI_SUCCESS;
        },
    .GetControllerName =
        [](auto*, EFI_HANDLE, EFI_HANDLE, const char*, const char16_t** name) {
          *name = u"Ailing stick";
          return EFI_SUCCESS;
        },
    .SupportedLanguages = "en-US;en",
};

}  // namespace

EFI_STATUS DriverMain(EFI_HANDLE /*image*/) {
  for (EFI_HANDLE volume : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    if (DevicePath::OfHandle(volume)->Find(kUsbNode)) stick = volume;
  }
  // Empties the file system's cache, from which a small loader could be read all the same.
  gBS->DisconnectController(stick, nullptr, nullptr);
  gBS->ConnectController(stick, nullptr, nullptr, true);
  GateReads(stick, [] { return repaired; });
  // On the device itself, which is where the boot flow asks.
  InstallProtocol(stick, &names);
  return InstallProtocol(stick, &health);
}
