// The machine's file-system volumes, under the names that paths start with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/base.h"

struct USB_VOLUME_LIST {
  struct Volume {
    EFI_HANDLE handle;
    std::u16string name;   // "fs2:\", by its place among all volumes.
    std::u16string label;  // For display, with the size.
  };

  std::vector<Volume> volumes;  // In the firmware's order.
  std::vector<Volume> usb;      // Those on USB drives again. Their labels count from 0.
};

USB_VOLUME_LIST ScanFileSystemVolumes();

// The list of whichever page works with files. It does not follow drives that come and go.
inline USB_VOLUME_LIST UsbVolumeList;
// EFI_UNSUPPORTED when there is no volume at all.
EFI_STATUS RefreshUsbVolumeList();
void FreeUsbVolumeList();

inline constexpr uint64_t kNoVolume = UINT64_MAX;
// 12 for "fs12:\a".
uint64_t GetVolumeIndexFromPath(std::u16string_view path);
