#include "engine/post/post_hot_keys.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/boot/hot_keys.h"
#include "core/hooks.h"
#include "core/post/post_screen.h"
#include "core/post/post_services.h"
#include "core/screen/console_strings.h"
#include "forms/text/action_source.h"
#include "generated/strings.h"
#include "platform/uefi/console.h"

namespace {

constexpr uint64_t kPollMilliseconds = 500;

// The full stop is what the keypad's Del key gives with Num Lock on.
constexpr POPUP_KEY kSetupKeys[] = {
    {.scan_code = SCAN_DELETE}, {.scan_code = SCAN_F2}, {.character = u'.'}};
constexpr POPUP_KEY kBootMenuKey{.scan_code = SCAN_F8};

Event poll_timer;
bool poll_stopped = false;
bool boot_menu_announced = false;
std::vector<OemKeyChecker> oem_key_checkers;

void RequestBootMenu() {
  if (!std::exchange(boot_menu_announced, true)) {
    PostShowMessage(GetConsoleString(STR_ENTERING_BOOT_MENU).c_str());
  }
  PendingBootFlow = BootFlow::kBootMenu;
}

void ActOnKey(const KEY_RECORD& key) {
  const auto matches = [&](const auto& row) { return KeyMatches(key, row); };
  if (std::ranges::any_of(kSetupKeys, matches)) SetupEntryRequested = true;

  if (matches(kBootMenuKey)) {
    RequestBootMenu();
  } else if (const auto bound = std::ranges::find_if(BootHotKeys, matches);
             bound != BootHotKeys.end()) {
    StoredBootOption = bound->boot_option;
    PendingBootFlow = BootFlow::kStoredOption;
  } else if (FindOemHotKeyAction(key)) {
    PendingBootFlow = BootFlow::kOemHotKey;
  } else if (key.character == CHAR_TAB && key.scan_code == SCAN_NULL && IsQuietLogoShown()) {
    DropQuietLogo();
    RunHook(HOOK_QUIET_LOGO_DROPPED);
    DrawPostTextLogo();
  }
}

// A key that is held down repeats until a record says that the keyboard's state has changed.
void DiscardRepeats(KEY_CODE_PROTOCOL& keyboard) {
  KEY_RECORD key;
  while (!EFI_ERROR(keyboard.ReadKey(&keyboard, &key)) && !key.IsStateOnly()) {
  }
}

}  // namespace

EFI_STATUS PollPostHotKeys() {
  KEY_CODE_PROTOCOL* keyboard = FindKeyboard();
  if (keyboard == nullptr) return EFI_UNSUPPORTED;
  if (gST->ConIn == nullptr || SetupEntryRequested || PendingBootFlow != BootFlow::kNormal) {
    return EFI_SUCCESS;
  }
  if (TuiActionSource::AnyExists()) return EFI_NOT_READY;  // The keys are meant for a popup.
  while (true) {
    KEY_RECORD key;
    const EFI_STATUS status = keyboard->ReadKey(keyboard, &key);
    if (EFI_ERROR(status)) return status;
    if (key.IsStateOnly()) return EFI_NOT_READY;
    DiscardRepeats(*keyboard);
    ActOnKey(key);
  }
}

// A console that arrives late must not start a poll that would take keys from setup or a loader.
void StartHotKeyPoll() {
  if (poll_timer || poll_stopped) return;
  poll_timer = Event::Timer(TimerPeriodic, kPollMilliseconds, PostHotKeyTimerTick);
  if (poll_timer) poll_timer.Signal();
}

void StopHotKeyPoll() {
  poll_stopped = true;
  poll_timer.Close();
}

void AddOemKeyChecker(OemKeyChecker checker) {
  const ScopedTpl no_poll(TPL_CALLBACK);
  oem_key_checkers.push_back(checker);
}

bool FindOemHotKeyAction(const KEY_RECORD& key) {
  for (const OemKeyChecker checker : oem_key_checkers) {
    if (const BootFlowCallback callback = checker(key)) {
      SetOemHotKeyCallback(callback);
      return true;
    }
  }
  return false;
}
