// Makes the display one that offers nothing but 1280 x 1024.

#include "platform/firmware.h"
#include "platform/uefi/graphics.h"

namespace {

using Display = EFI_GRAPHICS_OUTPUT_PROTOCOL;

void SelectMode(Display& display) {
  for (uint32_t mode = 0; mode < display.Mode->MaxMode; ++mode) {
    size_t size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
    display.QueryMode(&display, mode, &size, &info);
    if (info->HorizontalResolution == 1280 && info->VerticalResolution == 1024) {
      display.SetMode(&display, mode);
    }
    FreePool(info);
  }
}

EFI_STATUS QueryMode(Display* display, uint32_t mode, size_t* size,
                     EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  if (mode >= display->Mode->MaxMode) return EFI_INVALID_PARAMETER;
  *size = sizeof **info;
  *info = reinterpret_cast<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION*>(
      Buffer::CopyOf(AsBytes(*display->Mode->Info)).Release());
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS DriverMain(EFI_HANDLE) {
  const std::vector<EFI_HANDLE> handles = LocateHandles<Display>();
  for (EFI_HANDLE handle : handles) SelectMode(*HandleProtocol<Display>(handle));
  for (EFI_HANDLE handle : handles) {
    Display* display = HandleProtocol<Display>(handle);
    display->QueryMode = QueryMode;
    display->SetMode = [](Display*, uint32_t) { return EFI_SUCCESS; };
  }
  return EFI_SUCCESS;
}
