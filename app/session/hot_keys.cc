#include "app/session/hot_keys.h"

namespace {

constexpr HOT_KEY_ENTRY kSetupHotKeys[] = {
    {SCAN_F3, 0, kNoModifier, OpenFavoritesKey, 0},
    {SCAN_F7, 0, kNoModifier, ToggleLumoMode, 0},
    {SCAN_F8, 0, kNoModifier, OnBootMenuHotKey, 0},
    {SCAN_F9, 0, kNoModifier, OpenSearchPopup, 0},
    {SCAN_F12, 0, kNoModifier, TakeScreenshot, 0},
    {SCAN_F6, 0, kNoModifier, OpenFanPageKey, 0},
    {SCAN_F10, 0, kNoModifier, ConfirmSaveAndExitKey, 0},
    {SCAN_F2, 0, kNoModifier, LoadPreviousValuesKey, 1},
    {SCAN_F5, 0, kNoModifier, LoadDefaultsKey, 1},
    {SCAN_F1, 0, kNoModifier, ShowGeneralHelp, 1},
    {SCAN_ESC, 0, kNoModifier, OnEscapeKey, 0},
    {SCAN_F11, 0, kNoModifier, [] {}, 0},
};

}  // namespace

std::span<const HOT_KEY_ENTRY> SetupHotKeys() { return kSetupHotKeys; }

void DispatchGuiHotKey(const KEY_RECORD& key) {
  // A handler may run a modal loop, whose key reads overwrite the caller's record.
  const KEY_RECORD pressed = key;
  for (const HOT_KEY_ENTRY& entry : kSetupHotKeys) {
    if (KeyMatches(pressed, entry)) entry.handler();
  }
}
