// The C library's memory and string functions that the compiler and our libraries call.
//
// Blocks move in plain 16-byte steps: that is fast on real processors, and an emulator runs the
// repeated string instructions one element at a time.

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using Chunk = uint64_t __attribute__((vector_size(16), aligned(1), may_alias));
using Word = uint64_t __attribute__((aligned(1), may_alias));

template <typename Unit, size_t kCount = 1>
void CopyUp(uint8_t*& to, const uint8_t*& from, size_t& size) {
  constexpr size_t kStep = kCount * sizeof(Unit);
  for (; size >= kStep; to += kStep, from += kStep, size -= kStep) {
#pragma GCC unroll 8
    for (size_t i = 0; i < kStep; i += sizeof(Unit))
      __builtin_memcpy(to + i, from + i, sizeof(Unit));
  }
}

void CopyDown(uint8_t* to, const uint8_t* from, size_t size) {
  for (; size >= sizeof(Chunk); size -= sizeof(Chunk)) {
    reinterpret_cast<Chunk*>(to + size)[-1] = reinterpret_cast<const Chunk*>(from + size)[-1];
  }
  while (size-- > 0) to[size] = from[size];
}

}  // namespace

extern "C" {

void* memcpy(void* destination, const void* source, size_t size) {
  auto* to = static_cast<uint8_t*>(destination);
  auto* from = static_cast<const uint8_t*>(source);
  CopyUp<unsigned __int128, 8>(to, from, size);
  CopyUp<uint64_t>(to, from, size);
  CopyUp<uint8_t>(to, from, size);
  return destination;
}

void* memmove(void* destination, const void* source, size_t size) {
  auto* to = static_cast<uint8_t*>(destination);
  auto* from = static_cast<const uint8_t*>(source);
  if (to + size <= from || from + size <= to) return memcpy(to, from, size);
  if (to > from) {
    CopyDown(to, from, size);
  } else {
    CopyUp<uint64_t>(to, from, size);
    CopyUp<uint8_t>(to, from, size);
  }
  return destination;
}

void* memset(void* destination, int value, size_t size) {
  auto* to = static_cast<uint8_t*>(destination);
  const uint64_t word = static_cast<uint8_t>(value) * 0x0101010101010101ull;
  constexpr size_t kStep = 8 * sizeof(Chunk);
  for (; size >= kStep; to += kStep, size -= kStep) {
#pragma GCC unroll 8
    for (size_t i = 0; i < kStep; i += sizeof(Chunk))
      *reinterpret_cast<Chunk*>(to + i) = Chunk{word, word};
  }
  for (; size >= sizeof word; to += sizeof word, size -= sizeof word)
    *reinterpret_cast<Word*>(to) = word;
  while (size-- > 0) *to++ = static_cast<uint8_t>(value);
  return destination;
}

int memcmp(const void* left, const void* right, size_t size) {
  const auto* a = static_cast<const uint8_t*>(left);
  const auto* b = static_cast<const uint8_t*>(right);
  for (size_t i = 0; i < size; ++i) {
    if (a[i] != b[i]) return a[i] - b[i];
  }
  return 0;
}

void* memchr(const void* block, int value, size_t size) {
  auto* bytes = static_cast<uint8_t*>(const_cast<void*>(block));
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] == static_cast<uint8_t>(value)) return bytes + i;
  }
  return nullptr;
}

size_t strlen(const char* text) {
  size_t length = 0;
  while (text[length]) ++length;
  return length;
}

int strncmp(const char* a, const char* b, size_t limit) {
  for (size_t i = 0; i < limit && (a[i] || b[i]); ++i) {
    if (a[i] != b[i]) return static_cast<uint8_t>(a[i]) - static_cast<uint8_t>(b[i]);
  }
  return 0;
}

int strcmp(const char* a, const char* b) { return strncmp(a, b, SIZE_MAX); }

char* strstr(const char* text, const char* pattern) {
  const size_t length = strlen(pattern);
  for (; strncmp(text, pattern, length) != 0; ++text) {
    if (*text == 0) return nullptr;
  }
  return const_cast<char*>(text);
}

}  // extern "C"
