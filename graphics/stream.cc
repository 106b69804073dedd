#include "graphics/stream.h"

#include <algorithm>

namespace gfx {

size_t MemoryStream::Read(std::span<uint8_t> buffer) {
  if (buffer.size() > bytes_.size() - position_) return 0;
  std::ranges::copy(bytes_.subspan(position_, buffer.size()), buffer.begin());
  position_ += buffer.size();
  return buffer.size();
}

bool MemoryStream::Rewind() {
  position_ = 0;
  return true;
}

}  // namespace gfx
