#include "app/front/boot_device.h"

#include "app/items/navigation.h"
#include "app/session/screen_handover.h"
#include "core/boot/options.h"
#include "engine/boot/launch.h"
#include "generated/images.h"
#include "platform/uefi/legacy_bios.h"

using enum BOOT_DEVICE_CLASS;

BOOT_DEVICE_CLASS ClassifyBootDevice(uint16_t option_number) {
  const BOOT_OPTION* option = FindBootOption(option_number);
  if (option == nullptr || option->path.empty()) return kHardDisk;
  switch (option->LegacyDeviceType()) {
    case BBS_FLOPPY:
      return kFloppy;
    case BBS_CDROM:
      return kOptical;
    case BBS_USB:
      return kUsb;
    default:
      return option->path.nodes().front().kind == kCdromNode ? kOptical : kHardDisk;
  }
}

uint16_t BootDeviceIcon(BOOT_DEVICE_CLASS device_class) {
  switch (device_class) {
    case kFloppy:
      return IMG_DEVICE_FLOPPY;
    case kOptical:
      return IMG_DEVICE_OPTICAL;
    case kUsb:
      return IMG_DEVICE_USB;
    default:
      return IMG_DEVICE_DISK;
  }
}

void BootDevice(uint16_t entry) {
  {
    const ScreenHandover handover;
    BootFromMenuEntry(entry);
  }
  ReturnToCurrentPage();
}
