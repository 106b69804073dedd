#include "forms/text/click_zone.h"

#include "core/hooks.h"
#include "core/screen/layout_defaults.h"
#include "core/variables/cache.h"
#include "forms/actions.h"
#include "forms/text/message_box.h"
#include "forms/text/setup_app.h"
#include "generated/strings.h"
#include "platform/protocols/setup_data_access.h"

namespace {

// The lines of STR_KEY_LEGEND that stand for a command.
enum LegendLine : size_t { kHelp = 4, kPreviousValues, kDefaults, kSaveAndExit, kEscape };

constexpr CONFIRM_PRESET kGeneralHelp = {.title_id = STR_HOT_KEY_HELP_TITLE,
                                         .body_id = STR_KEY_LEGEND};
constexpr CONFIRM_PRESET kAskDefaults = {.title_id = STR_LOAD_DEFAULTS_TITLE,
                                         .body_id = STR_LOAD_DEFAULTS_QUESTION};
constexpr CONFIRM_PRESET kAskSaveAndExit = {.title_id = STR_SAVE_AND_EXIT_TITLE,
                                            .body_id = STR_SAVE_AND_EXIT_QUESTION};

void PagePaneClicked(TuiSetupApp& app, const TUI_ACTION& action, size_t /*line*/) {
  if (action.pointer.type == TextPointerEvent::Type::kRightClick && EngineDiscardAndExit())
    app.Exit();
}

void HelpPaneClicked(TuiSetupApp& app, const TUI_ACTION& action, size_t line) {
  const KEY_ACTION meaning = action.Meaning();
  if (meaning != KEY_ACTION::kPointerClick && meaning != KEY_ACTION::kSelect) return;
  switch (line) {
    case kHelp:
      ShowConfirmBox(kGeneralHelp, WithAlignment(ButtonLayout::kOk, TextAlignment::kLeft));
      break;
    case kPreviousValues:
      EngineDiscardChanges(/*ask=*/true);
      break;
    case kDefaults:
      RunHookWithArgs(HOOK_LOAD_DEFAULTS_REQUEST, EngineLoadDefaults, StdDefaultsCache,
                      &kAskDefaults);
      break;
    case kSaveAndExit:
      if (!EngineSaveChanges(&kAskSaveAndExit)) break;
      SettingsSavedFlag = true;
      app.Exit();
      break;
    case kEscape:
      app.LeavePage();
      break;
    default:  // The legend's other lines do nothing.
      break;
  }
}

// The controls, the help and the key legend.
constexpr CLICK_ZONE_ENTRY kWideZones[] = {
    {1, 3, 65, 29, PagePaneClicked}, {67, 3, 99, 14, nullptr}, {67, 16, 99, 29, HelpPaneClicked}};
constexpr CLICK_ZONE_ENTRY kNarrowZones[] = {
    {1, 3, 52, 21, PagePaneClicked}, {54, 3, 78, 11, nullptr}, {54, 13, 78, 21, HelpPaneClicked}};

}  // namespace

std::span<const CLICK_ZONE_ENTRY> ClickZones() {
  return UseWidePaneLayout ? kWideZones : kNarrowZones;
}

bool TuiClickZone::OnAction(const TUI_ACTION& action) {
  const TextPointerEvent& event = action.pointer;
  if (!action.IsPointer() || IsPageModal(CurrentFormPage) || event.column < entry_.left ||
      event.column > entry_.right || event.row < entry_.top || event.row > entry_.bottom) {
    return false;
  }
  if (entry_.handler != nullptr) entry_.handler(app_, action, event.row - entry_.top);
  return true;
}
