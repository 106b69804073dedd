#include "core/post/boot_failure.h"

#include "core/boot/short_paths.h"
#include "core/post/post_services.h"
#include "core/screen/boot_logo_table.h"
#include "core/screen/console_strings.h"
#include "core/screen/text_screen.h"
#include "core/state.h"
#include "generated/strings.h"

namespace {

void ShowViolationBox() {
  SelectTextModeForGeometry();
  ClearTextScreen();
  const EFI_STRING_ID button = STR_OK;
  uint8_t choice = 0;
  PostMessageBoxWithOptions(GetConsoleString(STR_SECURE_BOOT_VIOLATION).c_str(),
                            GetConsoleString(STR_SECURE_BOOT_VIOLATION_TEXT).c_str(), nullptr,
                            BoxKind::kError, ButtonLayout::kButtonList, &button, 1, nullptr, 0,
                            &choice, nullptr);
}

}  // namespace

void ShowSecurityViolation(EFI_STATUS status) {
  if (status == EFI_SECURITY_VIOLATION) ShowViolationBox();
}

void ShowBootFailureMessage(EFI_STATUS status) {
  if (!IsRefusedBySecureBoot(status)) return;
  // In this state a box puts the screen back when it closes.
  const ScopedEngineState state(ENGINE_STATE::kSetupRunning);
  ShowViolationBox();
  InvalidateBootLogoTable();
}
