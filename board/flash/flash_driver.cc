// The driver that an update image carries.

#include "board/flash/flash_service.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/firmware_identity.h"

EFI_STATUS DriverMain(EFI_HANDLE /*image*/) {
  DebugPrint("Flash: the driver of version %04d has started\n", RunningFirmware().version);
  return board::InstallFlashService();
}
