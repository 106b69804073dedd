// The C and C++ heap, on boot-services pool.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/debug.h"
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

}  // namespace

extern "C" void* malloc(size_t size) {
  if (size > SIZE_MAX / 2) return nullptr;
  void* block = AllocatePool(sizeof(Header) + kAlignment - kPoolAlignment + size);
  if (!block) return nullptr;
  auto* memory = static_cast<uint8_t*>(block) + sizeof(Header);
  memory += reinterpret_cast<uintptr_t>(memory) % kAlignment;
  HeaderOf(memory) = {block, size};
  return memory;
}

extern "C" void free(void* memory) {
  if (memory) FreePool(HeaderOf(memory).pool_block);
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
