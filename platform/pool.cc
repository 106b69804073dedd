#include "platform/pool.h"

#include "platform/uefi/services.h"

void* AllocatePool(size_t size) {
  void* block = nullptr;
  return EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, size, &block)) ? nullptr : block;
}

void* AllocateZeroPool(size_t size) {
  void* block = AllocatePool(size);
  return block ? std::memset(block, 0, size) : nullptr;
}

void FreePool(const void* block) {
  if (block) gBS->FreePool(const_cast<void*>(block));
}

Buffer Buffer::Allocate(size_t size) {
  // No size near the end of the address space is real, and the firmware's rounding would wrap.
  if (size > SIZE_MAX / 2) return {};
  return Adopt(AllocateZeroPool(size + 1), size);
}

Buffer Buffer::CopyOf(ByteSpan bytes) {
  Buffer copy = Allocate(bytes.size());
  CopyBytes(copy.bytes(), bytes);
  return copy;
}

Buffer Buffer::Adopt(void* pool_block, size_t size) {
  Buffer buffer;
  buffer.data_.reset(static_cast<uint8_t*>(pool_block));
  buffer.size_ = pool_block ? size : 0;
  return buffer;
}

bool ResizePoolBuffer(Buffer& buffer, size_t size) {
  Buffer resized = Buffer::Allocate(size);
  if (!resized) return false;
  CopyBytes(resized.bytes(), buffer.bytes());
  buffer = std::move(resized);
  return true;
}
