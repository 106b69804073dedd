// Boot-services pool and its owners. Unlike `new`, everything here may fail.
#pragma once

#include <memory>
#include <utility>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

// Raw blocks, for memory that is handed to the firmware or to another driver. Null on failure.
void* AllocatePool(size_t size);
void* AllocateZeroPool(size_t size);
void FreePool(const void* block);

struct PoolDeleter {
  void operator()(const void* block) const { FreePool(block); }
};

// Owns a block that a firmware service allocated.
template <typename T>
using PoolPtr = std::unique_ptr<T, PoolDeleter>;

// Owned bytes of a size that may come from outside. A failed allocation is a buffer that tests
// false and is empty.
class Buffer {
 public:
  Buffer() = default;
  Buffer(Buffer&& other) noexcept
      : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)) {}
  Buffer& operator=(Buffer&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  // Zero-filled, with one more zero byte behind the end so that an ASCII text is terminated.
  static Buffer Allocate(size_t size);
  static Buffer CopyOf(ByteSpan bytes);
  static Buffer Adopt(void* pool_block, size_t size);

  explicit operator bool() const { return data_ != nullptr; }
  uint8_t* data() { return data_.get(); }
  const uint8_t* data() const { return data_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint8_t* begin() { return data(); }
  uint8_t* end() { return data() + size_; }
  const uint8_t* begin() const { return data(); }
  const uint8_t* end() const { return data() + size_; }
  uint8_t& operator[](size_t index) { return data()[index]; }
  uint8_t operator[](size_t index) const { return data()[index]; }
  MutableByteSpan bytes() { return {data(), size_}; }
  ByteSpan bytes() const { return {data(), size_}; }

  // Shortens the buffer without moving it.
  void Truncate(size_t size) { size_ = size < size_ ? size : size_; }

  // Hands the block to someone who will free it with FreePool.
  uint8_t* Release() {
    size_ = 0;
    return data_.release();
  }

 private:
  PoolPtr<uint8_t> data_;
  size_t size_ = 0;
};

// Keeps what fits and zero-fills the rest. On failure the buffer stays as it was.
[[nodiscard]] bool ResizePoolBuffer(Buffer& buffer, size_t size);

inline void FreePoolAndClear(Buffer& buffer) { buffer = Buffer(); }
