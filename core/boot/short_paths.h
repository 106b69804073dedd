// Short-form device paths, which name a partition or a USB device without saying where it is.
#pragma once

#include <optional>

#include "platform/device_path.h"

// The loader of a medium that no boot option describes further.
inline constexpr char16_t kRemovableMediaLoader[] = u"\\EFI\\BOOT\\BOOTX64.EFI";

// Secure Boot refuses an image with either status.
constexpr bool IsRefusedBySecureBoot(EFI_STATUS status) {
  return status == EFI_SECURITY_VIOLATION || status == EFI_ACCESS_DENIED;
}

// The path of a file on a file system; nothing when the handle has no path.
std::optional<DevicePath> BuildFileDevicePath(EFI_HANDLE file_system, std::u16string_view file);

// LoadImage for a boot. `image` is set only on success.
EFI_STATUS LoadBootImage(const DevicePath& path, EFI_HANDLE& image);

bool IsHardDriveShortForm(const DevicePath& path);

// The full form of a path that begins with a hard-drive node; nothing when no disk has that
// partition.
std::optional<DevicePath> ExpandHardDriveDevicePath(const DevicePath& path);

// For the path of a whole disk: its first partition that has a removable-media loader, or null.
EFI_HANDLE FindPartitionWithLoader(const DevicePath& disk);

// For a path that begins with a USB class or WWID node: the first file system on a matching device
// that has a removable-media loader. Null when there is none.
EFI_HANDLE FindUsbShortFormFileSystem(const DevicePath& path);
