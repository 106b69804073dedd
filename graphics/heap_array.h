// A zero-filled array whose allocation may fail, for anything the size of an image.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <span>
#include <type_traits>
#include <utility>

namespace gfx {

template <typename T>
requires std::is_trivial_v<T>
class HeapArray {
 public:
  HeapArray() = default;
  // Empty if there is no memory.
  explicit HeapArray(size_t count)
      : data_(count == 0 ? nullptr : static_cast<T*>(std::calloc(count, sizeof(T)))),
        size_(data_ == nullptr ? 0 : count) {}
  HeapArray(HeapArray&& other) noexcept { *this = std::move(other); }
  HeapArray& operator=(HeapArray&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    other.Reset();
    return *this;
  }
  ~HeapArray() { Reset(); }

  explicit operator bool() const { return data_ != nullptr; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  size_t size() const { return size_; }
  std::span<T> span() { return {data_, size_}; }
  std::span<const T> span() const { return {data_, size_}; }

 private:
  void Reset() {
    std::free(std::exchange(data_, nullptr));
    size_ = 0;
  }

  T* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace gfx
