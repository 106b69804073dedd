// The console mode service. The firmware's text console draws on the graphics output too, and
// assumes that the resolution it chose still holds; going back to text makes that true again.

#include "platform/protocols/console_mode.h"

#include "board/services/services.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/uefi/console.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/graphics.h"

namespace board {
namespace {

ConsoleMode current_mode = ConsoleMode::kText;
EFI_GRAPHICS_OUTPUT_PROTOCOL* display = nullptr;
uint32_t text_resolution = 0;  // The display's mode under the text console.

EFI_STATUS GetMode(CONSOLE_MODE_PROTOCOL* /*self*/, ConsoleMode* mode) {
  if (mode == nullptr) return EFI_INVALID_PARAMETER;
  *mode = current_mode;
  return EFI_SUCCESS;
}

EFI_STATUS SetMode(CONSOLE_MODE_PROTOCOL* /*self*/, ConsoleMode mode) {
  if (mode != ConsoleMode::kText && mode != ConsoleMode::kGraphics) return EFI_INVALID_PARAMETER;
  current_mode = mode;
  if (mode == ConsoleMode::kGraphics) {
    if (gST->ConOut != nullptr) gST->ConOut->EnableCursor(gST->ConOut, false);
  } else if (display != nullptr && display->Mode->Mode != text_resolution) {
    return display->SetMode(display, text_resolution);
  }
  return EFI_SUCCESS;
}

EFI_STATUS NotifyFlash(CONSOLE_MODE_PROTOCOL* /*self*/, const char16_t* utility_name) {
  DebugPrint("Board: flash notice from %s\n", utility_name);
  return EFI_SUCCESS;
}

CONSOLE_MODE_PROTOCOL console_mode = {GetMode, SetMode, NotifyFlash};

}  // namespace

void InstallConsoleMode() {
  for (EFI_HANDLE handle : LocateHandles<EFI_GRAPHICS_OUTPUT_PROTOCOL>()) {
    if (!HasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid)) continue;
    display = HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(handle);
    text_resolution = display->Mode->Mode;
  }
  InstallProtocol(&console_mode);
}

}  // namespace board
