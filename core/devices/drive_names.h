// Texts made from devices: sizes, models and ports of drives, and a short form of any device path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/device_path.h"

// From a partition to its disk. Any other handle comes back as it is.
EFI_HANDLE TrimToWholeDisk(EFI_HANDLE handle);

// " (488386MB) " for the disk behind the path; empty when there is no medium.
std::u16string GetBlockDeviceSizeText(const DevicePath& path);

// The same, but only for a path that leads through a storage bus.
std::u16string GetDeviceSizeSuffix(const DevicePath& path);

std::u16string_view TrimTrailingBlanks(std::u16string_view text);

// Empty when no driver names the disk.
std::u16string GetDriveModelName(EFI_HANDLE disk);

// Ports as the board numbers them: from 0, with one number for the M.2 slot.
inline constexpr uint8_t kM2Port = 4;
inline constexpr uint8_t kNoSataPort = 255;
uint8_t GetSataPortNumber(EFI_HANDLE disk);
// The port of a drive on a controller in IDE mode, and of one on the chipset's AHCI controller.
uint8_t IdeModePort(const PCI_DEVICE_PATH& controller, uint32_t channel, uint32_t device);
uint8_t ChipsetPort(uint32_t channel);

// `name` with the port and the model of the disk that holds the short path's partition.
std::optional<std::u16string> BuildDriveOptionName(const DevicePath& short_path,
                                                   const std::u16string& name);

// Gives every boot option with a hard-drive short path that name.
void RefreshDriveOptionNames();

std::u16string DevicePathToShortText(const DevicePath& path);

struct ControllerName {
  std::optional<std::u16string> name;  // Nothing when no driver gave one.
  bool child_matched = false;          // A driver has opened the controller for `child`.
};
// Asks the driver that manages `controller` for its name, or for that of `child` unless it is null.
ControllerName GetControllerName(EFI_HANDLE controller, EFI_HANDLE child);
