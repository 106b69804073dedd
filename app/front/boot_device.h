// What the lists of boot devices share: the icon of a device, and booting it.
#pragma once

#include <cstdint>

enum class BOOT_DEVICE_CLASS { kFloppy = 1, kHardDisk = 2, kOptical = 3, kUsb = 5 };

// By the first node of the option's path. Anything else, and no such option, counts as a hard disk.
BOOT_DEVICE_CLASS ClassifyBootDevice(uint16_t option_number);

// The image has a margin of its own.
inline constexpr int kBootDeviceIconSize = 36;
uint16_t BootDeviceIcon(BOOT_DEVICE_CLASS device_class);

// Boots that entry of the boot menu. Should it return, the current page is shown.
void BootDevice(uint16_t entry);
