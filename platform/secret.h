// Passwords in memory. The operating system inherits freed pool, so nothing is freed unwiped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"

// Zeroes memory in a way that the optimiser cannot drop.
void Wipe(MutableByteSpan bytes);

// Wipes all that the string ever held in its present storage, and empties it.
void WipeAndFreeString(std::u16string& text);

template <typename T>
struct WipingAllocator {
  using value_type = T;

  WipingAllocator() = default;
  template <typename U>
  WipingAllocator(const WipingAllocator<U>&) {}

  T* allocate(size_t count) { return std::allocator<T>().allocate(count); }
  void deallocate(T* block, size_t count) {
    Wipe({reinterpret_cast<uint8_t*>(block), count * sizeof(T)});
    std::allocator<T>().deallocate(block, count);
  }
  friend bool operator==(WipingAllocator, WipingAllocator) { return true; }
};

using SecretBytes = std::vector<uint8_t, WipingAllocator<uint8_t>>;

// A text that wipes itself: when it dies, when it grows, and where a character is erased.
class Secret {
 public:
  Secret() = default;
  explicit Secret(std::u16string_view text) { Assign(text); }

  void Assign(std::u16string_view text);
  void Append(char16_t character);
  void Truncate(size_t size);
  void Clear() { Truncate(0); }

  size_t size() const { return characters_.empty() ? 0 : characters_.size() - 1; }
  bool empty() const { return size() == 0; }
  char16_t* data() { return characters_.data(); }
  const char16_t* c_str() const { return characters_.empty() ? u"" : characters_.data(); }
  std::u16string_view view() const { return {c_str(), size()}; }

 private:
  std::vector<char16_t, WipingAllocator<char16_t>> characters_;  // Terminated unless empty.
};
