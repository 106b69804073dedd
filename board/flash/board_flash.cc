/*
 * Finds the flash by a fixed PCI device path and gives access to it by byte offset. The block
 * protocol supplies the size, the media id and the flush, while the data goes through the disk
 * protocol, so both must be on the handle.
 */
#include "board/flash/board_flash.h"

#include "platform/device_path.h"
#include "platform/firmware.h"

namespace board {
namespace {

constexpr ACPI_HID_DEVICE_PATH kPciRootBridge = {.HID = 0x0A0341D0, .UID = 0};
constexpr PCI_DEVICE_PATH kFlashDevice = {.Function = 0, .Device = 4};

}  // namespace

std::optional<BoardFlash> BoardFlash::Find() {
  const DevicePath path = DevicePath().AppendNode(kPciRootBridge).AppendNode(kFlashDevice);
  EFI_HANDLE handle = path.Locate(EFI_BLOCK_IO_PROTOCOL::kGuid);
  auto* blocks = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
  auto* disk = HandleProtocol<EFI_DISK_IO_PROTOCOL>(handle);
  if (!blocks || !disk) return std::nullopt;
  return BoardFlash(*blocks, *disk);
}

uint64_t BoardFlash::size() const {
  // LastBlock counts from zero, hence the one added: a last block of 2047 with blocks of 512 bytes
  // gives 1048576 bytes.
  return (blocks_->Media->LastBlock + 1) * blocks_->Media->BlockSize;
}

EFI_STATUS BoardFlash::Read(uint64_t offset, MutableByteSpan bytes) const {
  return disk_->ReadDisk(disk_, blocks_->Media->MediaId, offset, bytes.size(), bytes.data());
}

EFI_STATUS BoardFlash::Write(uint64_t offset, ByteSpan bytes) const {
  return disk_->WriteDisk(disk_, blocks_->Media->MediaId, offset, bytes.size(), bytes.data());
}

EFI_STATUS BoardFlash::Flush() const { return blocks_->FlushBlocks(blocks_); }

Buffer BoardFlash::ReadVolume() const {
  EFI_FIRMWARE_VOLUME_HEADER header = {};
  // The header's length decides the allocation and the second read, so it is held against the
  // device's size first.
  if (EFI_ERROR(Read(0, AsWritableBytes(header))) ||
      header.Signature != EFI_FIRMWARE_VOLUME_HEADER::kSignature || header.FvLength > size()) {
    return {};
  }
  Buffer volume = Buffer::Allocate(header.FvLength);
  if (!volume || EFI_ERROR(Read(0, volume.bytes()))) return {};
  return volume;
}

}  // namespace board
