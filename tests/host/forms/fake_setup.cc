/*
 * Records what the forms engine asks of its front end, in place of carrying it out. The handlers
 * append their name to `fake_setup.calls`, and a test compares that list with what it expects.
 * Installation happens once, during static initialization, so tests clear the list themselves
 * where earlier calls would disturb them. Running the setup is the one action a test can fill in,
 * through `fake_setup.run`.
 */
#include "tests/host/forms/fake_setup.h"

#include "forms/actions.h"
#include "forms/front_end.h"

namespace {

void Record(const std::string& name) { fake_setup.calls.push_back(name); }
// Adds the page number to the name: page 3 gives "GoToFormPage(3)".
void Record(const std::string& name, uint32_t page) {
  Record(name + "(" + std::to_string(page) + ")");
}

// The table calls its handlers without arguments, so the name has to be part of the function's
// type. Each name yields a function of its own.
template <const char* kName>
void Recorder() {
  Record(kName);
}

// Named arrays, because a string literal cannot be a template argument while the address of an
// array with static storage can.
constexpr char kOpenFavoritesKey[] = "OpenFavoritesKey";
constexpr char kToggleLumoMode[] = "ToggleLumoMode";
constexpr char kOnBootMenuHotKey[] = "OnBootMenuHotKey";
constexpr char kOpenSearchPopup[] = "OpenSearchPopup";
constexpr char kTakeScreenshot[] = "TakeScreenshot";
constexpr char kOpenFanPageKey[] = "OpenFanPageKey";
constexpr char kConfirmSaveAndExitKey[] = "ConfirmSaveAndExitKey";
constexpr char kLoadPreviousValuesKey[] = "LoadPreviousValuesKey";
constexpr char kLoadDefaultsKey[] = "LoadDefaultsKey";
constexpr char kShowGeneralHelp[] = "ShowGeneralHelp";
constexpr char kOnEscapeKey[] = "OnEscapeKey";

// The keys and flags of the setup's own table.
constexpr HOT_KEY_ENTRY kHotKeys[] = {
    {SCAN_F3, 0, kNoModifier, Recorder<kOpenFavoritesKey>, 0},
    {SCAN_F7, 0, kNoModifier, Recorder<kToggleLumoMode>, 0},
    {SCAN_F8, 0, kNoModifier, Recorder<kOnBootMenuHotKey>, 0},
    {SCAN_F9, 0, kNoModifier, Recorder<kOpenSearchPopup>, 0},
    {SCAN_F12, 0, kNoModifier, Recorder<kTakeScreenshot>, 0},
    {SCAN_F6, 0, kNoModifier, Recorder<kOpenFanPageKey>, 0},
    {SCAN_F10, 0, kNoModifier, Recorder<kConfirmSaveAndExitKey>, 0},
    {SCAN_F2, 0, kNoModifier, Recorder<kLoadPreviousValuesKey>, 1},
    {SCAN_F5, 0, kNoModifier, Recorder<kLoadDefaultsKey>, 1},
    {SCAN_F1, 0, kNoModifier, Recorder<kShowGeneralHelp>, 1},
    {SCAN_ESC, 0, kNoModifier, Recorder<kOnEscapeKey>, 0},
    {SCAN_F11, 0, kNoModifier, [] {}, 0},
};

// The handlers of the exit items, by their ids.
bool RunExitAction(uint16_t id) {
  using enum ExitAction;
  // The names equal those recorded by the front end's own functions, so a test sees the same entry
  // whether "ConfirmSaveAndExit" came from an exit item or from a driver's request.
  const std::pair<ExitAction, const char*> kHandlers[] = {
      {kUpdateFirmware, "OpenLumoFlashAction"},
      {kSaveAndExit, "ConfirmSaveAndExit"},
      {kExitWithoutSaving, "ConfirmExitWithoutSaving"},
      {kReviewAndSave, "OpenChangeReview"},
      {kResetWithoutSaving, "ConfirmResetWithoutSaving"},
      {kSaveChanges, "ConfirmSaveChanges"},
      {kLoadPrevious, "ConfirmLoadPreviousValues"},
      {kLoadDefaults, "ConfirmLoadDefaults"},
      {kSaveUserDefaults, "ConfirmSaveUserDefaults"},
      {kRestoreUserDefaults, "ConfirmRestoreUserDefaults"},
  };
  for (const auto& [action, name] : kHandlers) {
    if (static_cast<uint16_t>(action) != id) continue;
    Record(name);
    return true;
  }
  // An unknown id leaves no record, and the false tells the caller that nothing handled it.
  return false;
}

void InstallFakeSetup() {
  InstallFormsFrontEnd({
      .run_setup =
          [] {
            // Recorded before the run, so code inside `run` already finds this entry in the list.
            Record("RunGraphicalSetup");
            // An empty `std::function` would throw when called, so a test that sets no run gets
            // plain success.
            return fake_setup.run ? fake_setup.run() : EFI_SUCCESS;
          },
      .build_rows = [](uint32_t first_page, uint32_t) { Record("BuildFormRows", first_page); },
      .go_to_page = [](uint32_t page) { Record("GoToFormPage", page); },
      .rebind_pages = [] { Record("RebindFormPages"); },
      .drop_tab = [](uint32_t page) { Record("DropFormTab", page); },
      .control_refreshed = [](const FORM_CONTROL&) { Record("OnControlRefreshed"); },
      .confirm_reset_without_saving = [] { Record("ConfirmResetWithoutSaving"); },
      .confirm_save_and_exit = [] { Record("ConfirmSaveAndExit"); },
      .confirm_exit_without_saving = [] { Record("ConfirmExitWithoutSaving"); },
      .go_back_or_confirm_exit =
          [] {
            Record("GoBackOrConfirmExit");
            return EFI_SUCCESS;
          },
      .run_exit_action = RunExitAction,
  });
}

// The comma turns a call without a result into an initializer, which makes the installation run
// before `main` and so before any test.
[[maybe_unused]] const bool installed = (InstallFakeSetup(), true);

}  // namespace

std::span<const HOT_KEY_ENTRY> FakeSetupHotKeys() { return kHotKeys; }
