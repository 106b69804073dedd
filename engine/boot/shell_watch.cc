#include "engine/boot/shell_watch.h"

#include "core/screen/boot_logo_table.h"
#include "core/screen/graphics_screen.h"
#include "core/screen/text_screen.h"
#include "platform/firmware.h"
#include "platform/uefi/console.h"

namespace {

constexpr EFI_GUID kShellInterfaceGuid = Guid("47C7B223-C42A-11D2-8E57-00A0C969723B");
constexpr EFI_GUID kShellProtocolGuid = Guid("6302D008-7F9B-4F30-87AC-60C9FEF5DA4E");
constexpr size_t kShellTextMode = 3;

Event old_shell_watch;
Event new_shell_watch;

void ShellStartedNotify(EFI_EVENT /*event*/, void* /*context*/) {
  StopShellWatch();
  InvalidateBootLogoTable();
  ClearGraphicsScreen();
  ClearConsole();
  if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = gST->ConOut) {
    out->EnableCursor(out, true);
    out->SetMode(out, kShellTextMode);
  }
}

}  // namespace

void WatchForShellStart() {
  old_shell_watch = Event::OnProtocol(kShellInterfaceGuid, ShellStartedNotify);
  new_shell_watch = Event::OnProtocol(kShellProtocolGuid, ShellStartedNotify);
}

void StopShellWatch() {
  old_shell_watch.Close();
  new_shell_watch.Close();
}
