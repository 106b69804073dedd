#include "engine/boot/boot_menu.h"

#include "core/boot/menu.h"
#include "core/screen/text_screen.h"
#include "core/state.h"
#include "core/variables/cache.h"
#include "engine/boot/launch.h"

uint16_t SelectedBootMenuIndex = 0;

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
