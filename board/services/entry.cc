// The board's services: all that a real board's own drivers would give the setup driver.

#include "board/flash/flash_service.h"
#include "board/services/forms/forms.h"
#include "board/services/services.h"
#include "platform/firmware.h"

EFI_STATUS DriverMain(EFI_HANDLE /*image*/) {
  // First, because the other services read their settings.
  board::InstallVariables();
  board::InstallForms();
  board::ApplyNetworkSwitch();
  board::InstallPppoeLink();
  board::InstallKeyCode();
  board::InstallPostMessages();
  board::InstallPointerCursor();
  board::InstallImageProvider();
  board::InstallFlashService();
  board::InstallOverlayService();
  board::InstallInventory();
  board::InstallSensors();
  board::InstallMemoryProfiles();
  board::InstallFanController();
  // Last, because its arrival tells the setup driver to bring up the power-on screen.
  board::InstallConsoleMode();
  return EFI_SUCCESS;
}
