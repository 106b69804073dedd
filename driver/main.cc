// The driver's entry. The layers below the setup call some functions of those above them; these
// install them here, top down, and then the engine starts.

#include "app/session/graphical_setup.h"
#include "engine/entry.h"
#include "platform/firmware.h"
#include "update/utility/utility.h"

EFI_STATUS DriverMain(EFI_HANDLE image) {
  InstallGraphicalSetup();
  InstallUpdateUtility();
  return SetupEngineEntry(image);
}
