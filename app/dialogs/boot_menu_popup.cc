#include "app/dialogs/boot_menu_popup.h"

#include "app/dialogs/message_box.h"
#include "app/front/boot_device.h"
#include "app/items/navigation.h"
#include "app/kit/popup.h"
#include "app/lumo/lumo_page.h"
#include "app/per_run.h"
#include "app/session/hot_keys.h"
#include "core/boot/menu.h"
#include "generated/strings.h"
#include "platform/board_variables.h"

namespace {

struct BootMenu {
  Ref<ITEM_NODE> popup;
  std::vector<uint16_t> entries;  // The engine's number for each row.
};
PerRun<BootMenu> menu;

std::vector<std::u16string> ListDeviceNames() {
  std::vector<std::u16string> names;
  for (const uint16_t entry : menu->entries) names.emplace_back(GetBootMenuEntryName(entry));
  return names;
}

void BootMenuListCallback(const ItemEvent& event) {
  if (event.number && *event.number < menu->entries.size())
    BootDevice(menu->entries[*event.number]);
}

Ref<ITEM_NODE> BuildBootMenuPopup() {
  return ChoicePopupItem(STR_BOOT_MENU, ListDeviceNames, BootMenuListCallback);
}

}  // namespace

void OpenBootMenuPopup() {
  menu->entries = ListOfferedBootMenuEntries();
  if (menu->entries.empty()) {
    ShowMessageBoxIds(STR_BOOT_MENU, STR_NO_BOOTABLE_DEVICES);
    return;
  }
  menu->popup = BuildBootMenuPopup();
  ShowItemTree(menu->popup.get());
}

void OnBootMenuHotKey() {
  const std::optional<SIBoardItemControl> board = ReadBoardVariable<SIBoardItemControl>();
  if (board && board->boot_menu_enabled != 0 && IsShown(LumoModePage())) OpenBootMenuPopup();
}
