// For the targets of the boot variables: the board's forms, some drives, and a visit to setup.
#pragma once

#include "platform/device_path.h"

namespace fuzz {

inline constexpr HARDDRIVE_DEVICE_PATH kPartition = {
    .PartitionNumber = 1, .Signature = {7}, .MBRType = 1, .SignatureType = 1};

DevicePath DiskPath(uint16_t port);

// Four disks, which the legacy BIOS lists too. The first has a partition with a file system.
void SetUpBootMachine();

// Reads the boot variables, tries each menu entry, edits the orders and saves them. Nothing boots.
void UseBootVariables();

}  // namespace fuzz
