#include "engine/boot/boot_menu.h"

#include "core/boot/menu.h"
#include "core/screen/text_screen.h"
#include "core/state.h"
#include "core/upcalls.h"
#include "core/variables/cache.h"
#include "engine/boot/launch.h"

uint16_t SelectedBootMenuIndex = 0;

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

void BootSelectedMenuEntry() {
  if (SetupEntryRequested) return;
  const auto boot_if_enabled = [](uint16_t entry) {
    if (!IsBootMenuEntryDisabled(entry)) BootFromMenuEntry(entry);
  };
  const uint16_t selected = SelectedBootMenuIndex;
  boot_if_enabled(selected);
  for (uint16_t entry = 0; entry < CountBootMenuEntries(); ++entry) {
    if (entry != selected) boot_if_enabled(entry);
  }
}
