// A source of bytes of known length, from which images are decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace gfx {

class Stream {
 public:
  virtual ~Stream() = default;

  virtual size_t size() const = 0;
  // All or nothing: returns the size of `buffer`, or 0.
  virtual size_t Read(std::span<uint8_t> buffer) = 0;
  virtual bool Rewind() = 0;
};

// Over bytes that outlive it.
class MemoryStream final : public Stream {
 public:
  explicit MemoryStream(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t size() const override { return bytes_.size(); }
  size_t Read(std::span<uint8_t> buffer) override;
  bool Rewind() override;

 private:
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

}  // namespace gfx
