#include "engine/special_controls.h"

#include <algorithm>

#include "core/boot/legacy_order.h"
#include "core/devices/driver_health.h"
#include "core/devices/hdd_security.h"
#include "core/screen/console_strings.h"
#include "core/screen/layout_defaults.h"
#include "core/screen/text_screen.h"
#include "core/state.h"
#include "engine/boot/launch.h"
#include "engine/post/text_popups.h"
#include "forms/actions.h"
#include "forms/callbacks.h"
#include "forms/front_end.h"
#include "forms/list_controls.h"
#include "generated/strings.h"

namespace {

bool HasKind(const SPECIAL_CONTROL_RECORD& record, SPECIAL_CONTROL_KIND kind) {
  return (record.flags & SPECIAL_HAS_KIND) && record.kind == kind;
}

bool BootFirstOfPaths(std::u16string_view paths) {
  while (!paths.empty()) {
    const std::u16string_view path = paths.substr(0, paths.find(u'|'));
    if (!path.empty() && !EFI_ERROR(BootFromFileSystems(path))) return true;
    paths.remove_prefix(std::min(path.size() + 1, paths.size()));
  }
  return false;
}

bool BootFromTextScreen(const SPECIAL_CONTROL_RECORD& record, uint16_t index) {
  // The settings that wait for a reset must take effect before anything boots.
  if (ResetPendingFlag) {
    EngineSaveAndExit();
    return true;
  }
  if (StayInSetupFlag) return HasKind(record, SPECIAL_BOOT_OPTION);

  std::unique_ptr<SCREEN_BUFFER> screen = SaveScreenBuffer();
  ClearConsole(kBrightAttribute);
  const bool started = BootSpecialControl(record, index);
  SetTextColorsDefault();
  if (!started) {
    RestoreScreenBuffer(std::move(screen));
    ShowSimpleMessageBox(GetConsoleString(STR_WARNING).c_str(),
                         GetConsoleString(STR_SHELL_REFUSED).c_str(), ButtonLayout::kOk, nullptr);
  }
  return started;
}

}  // namespace

bool IsBootControl(const SPECIAL_CONTROL_RECORD& record) {
  if (record.flags & SPECIAL_HAS_KIND) return record.kind == SPECIAL_BOOT_OPTION;
  return record.flags & (SPECIAL_BOOTS_FV_FILE | SPECIAL_BOOTS_PATHS);
}

bool BootSpecialControl(const SPECIAL_CONTROL_RECORD& record, uint16_t index) {
  if (HasKind(record, SPECIAL_BOOT_OPTION)) {
    BootFromMenuEntry(index);
    return true;
  }
  if ((record.flags & SPECIAL_BOOTS_FV_FILE) && !EFI_ERROR(BootFvFile(record.guid))) return true;
  return (record.flags & SPECIAL_BOOTS_PATHS) && BootFirstOfPaths(record.text);
}

void RunSpecialControlAction(FORM_CONTROL& control, const SPECIAL_CONTROL_RECORD& record,
                             uint16_t index) {
  if (!(record.flags & SPECIAL_HAS_KIND)) return;
  switch (record.kind) {
    case SPECIAL_DRIVER_CALLBACK:
      NotifyDriverChanged(control.hii_handle, index, reinterpret_cast<uintptr_t>(&record.guid));
      break;
    case SPECIAL_LEGACY_GROUP:
      SelectLegacyGroup(index);
      CacheLegacyDeviceCount();
      break;
    case SPECIAL_HDD_SECURITY:
      SelectHddDrive(index);
      break;
    case SPECIAL_DRIVER_HEALTH_COUNT:
      SaveDriverHealthCount(index);
      break;
    case SPECIAL_DRIVER_HEALTH_REPAIR:
      RepairDriverHealth(control, index);
      break;
    default:
      break;
  }
}

bool ActivateSpecialControl(FORM_CONTROL& control) {
  const std::optional<SpecialCondition> special = FindConditionQuestion(control);
  if (!special || special->value == kNotSpecial) return false;
  const SPECIAL_CONTROL_RECORD& record = *special->record;

  if (IsBootControl(record)) return BootFromTextScreen(record, special->value);
  if (HasKind(record, SPECIAL_EXIT_ACTION)) {
    FrontEnd().run_exit_action(special->value);
    return true;
  }
  RunSpecialControlAction(control, record, special->value);
  return false;
}
