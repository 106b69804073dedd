// The board flash, which holds our firmware volume. In the emulator it is a disk of its own.
#pragma once

#include <optional>

#include "platform/pool.h"
#include "platform/uefi/block.h"

namespace board {

class BoardFlash {
 public:
  // Found by its place on the board, never by its content: a drive must not be able to pose as it.
  static std::optional<BoardFlash> Find();

  uint64_t size() const;
  EFI_STATUS Read(uint64_t offset, MutableByteSpan bytes) const;
  EFI_STATUS Write(uint64_t offset, ByteSpan bytes) const;
  EFI_STATUS Flush() const;

  // The firmware volume at its start; false when there is none.
  Buffer ReadVolume() const;

 private:
  BoardFlash(EFI_BLOCK_IO_PROTOCOL& blocks, EFI_DISK_IO_PROTOCOL& disk)
      : blocks_(&blocks), disk_(&disk) {}

  EFI_BLOCK_IO_PROTOCOL* blocks_;
  EFI_DISK_IO_PROTOCOL* disk_;
};

}  // namespace board
