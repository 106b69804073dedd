// What booting needs of the simulated firmware: name matching, disks, images and a legacy BIOS.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/device_path.h"
#include "platform/uefi/block.h"
#include "platform/uefi/image.h"
#include "platform/uefi/legacy_bios.h"

namespace sim {

// MetaiMatch knows plain characters and [sets], which is all that the engine asks for.
void InstallCollation();

// A new handle with the path and Block I/O.
EFI_HANDLE AddBlockDevice(const DevicePath& path, uint64_t blocks, bool partition = false);
void AddBlockIo(EFI_HANDLE handle, uint64_t blocks, bool partition = false);

// Makes the path loadable. Starting the image runs the function.
void AddImage(const DevicePath& path,
              std::function<EFI_STATUS(const EFI_LOADED_IMAGE_PROTOCOL&)> main);
// Images that were loaded and neither started nor unloaded.
size_t PendingImageCount();

struct LegacyBios {
  // Returns the device's index in the table.
  uint16_t AddDevice(uint16_t type, EFI_HANDLE handle);
  std::vector<uint16_t> Priorities() const;

  std::vector<BBS_TABLE> table;
  std::vector<HDD_INFO> drives;
  size_t boots = 0;  // Each of them fails.
};
LegacyBios& InstallLegacyBios();

// The value of a Boot#### or Driver#### variable.
std::vector<uint8_t> LoadOption(uint32_t attributes, std::u16string_view description,
                                ByteSpan path_list, ByteSpan optional_data = {});

}  // namespace sim
