// The C and C++ heap, on boot-services pool.

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/pool.h"

namespace {

// The compiler counts on 16 bytes, while pool promises only 8.
constexpr size_t kAlignment = 16;
constexpr size_t kPoolAlignment = 8;

// Stands right before the memory that is handed out.
struct Header {
  void* pool_block;
  size_t size;
};

Header& HeaderOf(void* memory) { return static_cast<Header*>(memory)[-1]; }
// Links free blocks.
void*& NextOf(void* memory) { return *static_cast<void**>(memory); }

// Large blocks that were freed and are kept for reuse. A firmware may scrub what it gets back byte
// by byte, which for a page's bitmaps takes longer than painting them.
class SpareBlocks {
 public:
  // Large blocks come in only eight sizes to each doubling. Thus one always fits the request that
  // it was made for, and doing the same thing again needs no new ones.
  static size_t RoundUp(size_t size) {
    constexpr size_t kSizesPerDoubling = 8;
    const size_t step = std::bit_floor(size) / kSizesPerDoubling;
    return (size + step - 1) / step * step;
  }

  // Null if none has that size.
  void* Take(size_t size) {
    const ScopedTpl guard(TPL_NOTIFY);
    for (void** link = &first_; *link != nullptr; link = &NextOf(*link)) {
      if (HeaderOf(*link).size == size) {
        total_ -= size;
        --count_;
        return std::exchange(*link, NextOf(*link));
      }
    }
    return nullptr;
  }

  void Keep(void* memory) {
    const ScopedTpl guard(TPL_NOTIFY);
    NextOf(memory) = std::exchange(first_, memory);
    total_ += HeaderOf(memory).size;
    if (++count_ > kMaxCount || total_ > kMaxTotal) ReleaseAll();
  }

  void ReleaseAll() {
    const ScopedTpl guard(TPL_NOTIFY);
    while (first_ != nullptr) FreePool(HeaderOf(std::exchange(first_, NextOf(first_))).pool_block);
    total_ = count_ = 0;
  }

 private:
  static constexpr size_t kMaxTotal = size_t{32} << 20;
  static constexpr size_t kMaxCount = 512;

  void* first_ = nullptr;
  size_t total_ = 0;
  size_t count_ = 0;
};

constinit SpareBlocks spare_blocks;

void* AllocateReclaiming(size_t size) {
  if (void* block = AllocatePool(size)) return block;
  spare_blocks.ReleaseAll();
  return AllocatePool(size);
}

// Small blocks, cut from chunks and reused by size. A page of widgets is thousands of them, and the
// firmware's pool is slow to give each one and slower to take it back.
class SmallBlocks {
 public:
  static constexpr size_t kMaxSize = 2048;

  void* Take(size_t size) {
    size = (std::max<size_t>(size, 1) + kAlignment - 1) / kAlignment * kAlignment;
    const ScopedTpl guard(TPL_NOTIFY);
    if (void*& first = first_free_[size / kAlignment]) return std::exchange(first, NextOf(first));
    if (left_ < sizeof(Header) + size && !AddChunk()) return nullptr;
    void* memory = next_ + sizeof(Header);
    next_ += sizeof(Header) + size;
    left_ -= sizeof(Header) + size;
    HeaderOf(memory) = {nullptr, size};
    return memory;
  }

  void Keep(void* memory) {
    const ScopedTpl guard(TPL_NOTIFY);
    NextOf(memory) = std::exchange(first_free_[HeaderOf(memory).size / kAlignment], memory);
  }

 private:
  static constexpr size_t kChunkSize = size_t{60} << 10;

  bool AddChunk() {
    auto* chunk = static_cast<uint8_t*>(AllocateReclaiming(kChunkSize + kPoolAlignment));
    if (chunk == nullptr) return false;
    next_ = chunk + reinterpret_cast<uintptr_t>(chunk) % kAlignment;
    left_ = kChunkSize;
    return true;
  }

  void* first_free_[kMaxSize / kAlignment + 1] = {};
  uint8_t* next_ = nullptr;
  size_t left_ = 0;
};

constinit SmallBlocks small_blocks;

}  // namespace

extern "C" void* malloc(size_t size) {
  if (size > SIZE_MAX / 2) return nullptr;
  if (size <= SmallBlocks::kMaxSize) return small_blocks.Take(size);
  size = SpareBlocks::RoundUp(size);
  if (void* spare = spare_blocks.Take(size)) return spare;
  void* block = AllocateReclaiming(sizeof(Header) + kAlignment - kPoolAlignment + size);
  if (!block) return nullptr;
  auto* memory = static_cast<uint8_t*>(block) + sizeof(Header);
  memory += reinterpret_cast<uintptr_t>(memory) % kAlignment;
  HeaderOf(memory) = {block, size};
  return memory;
}

extern "C" void free(void* memory) {
  if (!memory) return;
  if (HeaderOf(memory).size <= SmallBlocks::kMaxSize) return small_blocks.Keep(memory);
  spare_blocks.Keep(memory);
}

extern "C" void* calloc(size_t count, size_t size) {
  size_t total = 0;
  void* memory = __builtin_mul_overflow(count, size, &total) ? nullptr : malloc(total);
  return memory ? memset(memory, 0, total) : nullptr;
}

extern "C" void* realloc(void* memory, size_t size) {
  void* moved = malloc(size);
  if (moved && memory) {
    memcpy(moved, memory, std::min(size, HeaderOf(memory).size));
    free(memory);
  }
  return moved;
}

void* operator new(size_t size) {
  void* memory = malloc(size);
  if (!memory) Panic("out of memory");
  return memory;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return malloc(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return malloc(size); }
void operator delete(void* memory) noexcept { free(memory); }
void operator delete[](void* memory) noexcept { free(memory); }
void operator delete(void* memory, size_t) noexcept { free(memory); }
void operator delete[](void* memory, size_t) noexcept { free(memory); }

const std::nothrow_t std::nothrow{};
