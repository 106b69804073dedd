// The steps of the boot manager's power-on.
#pragma once

namespace board {

// Sends the status codes and debug text of our drivers to the emulator's debug port.
void RouteStatusCodes();

void ConnectDevices();
// Makes the screen and the keyboards the system's consoles.
void ConnectConsoles();

// Keeps one Boot#### for each file system, at the end of BootOrder when it is new.
void RefreshBootOptions();

// Enters the flash-update or the recovery boot mode when "OsIndications" asks for it.
void ChooseBootMode();

// The way out when the setup driver is missing: starts the first default loader that there is.
void BootFirstLoader();

}  // namespace board
