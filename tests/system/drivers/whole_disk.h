// Finds the machine's drives for the test devices, and lets them cut one off.
#pragma once

#include "platform/device_path.h"
#include "platform/firmware.h"
#include "platform/uefi/block.h"

// The first disk whose path has such a node, or null.
inline EFI_HANDLE FindWholeDisk(NodeKind bus) {
  for (EFI_HANDLE handle : LocateHandles<EFI_BLOCK_IO_PROTOCOL>()) {
    const std::optional<DevicePath> path = DevicePath::OfHandle(handle);
    const bool partition = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle)->Media->LogicalPartition;
    if (path && path->Find(bus) && !partition) return handle;
  }
  return nullptr;
}

// From now on the disk can be read only while the function says so.
inline void GateReads(EFI_HANDLE disk, bool (*readable)()) {
  auto* block_io = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(disk);
  static const auto read = block_io->ReadBlocks;
  static const auto gate = readable;
  block_io->ReadBlocks = [](auto... arguments) {
    return gate() ? read(arguments...) : EFI_DEVICE_ERROR;
  };
}
