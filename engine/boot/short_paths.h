// Short-form device paths, which name a partition or a USB device without saying where it is.
#pragma once

#include <optional>

#include "platform/device_path.h"

bool IsHardDriveShortForm(const DevicePath& path);

// The full form of a path that begins with a hard-drive node; nothing when no disk has that
// partition.
std::optional<DevicePath> ExpandHardDriveDevicePath(const DevicePath& path);

// For a path that begins with a USB class or WWID node: the first file system on a matching device
// that has a removable-media loader. Null when there is none.
EFI_HANDLE FindUsbShortFormFileSystem(const DevicePath& path);
