#include "platform/bytes.h"

#include <algorithm>

bool SameBytes(ByteSpan a, ByteSpan b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

size_t CopyBytes(MutableByteSpan to, ByteSpan from) {
  const size_t count = std::min(to.size(), from.size());
  if (count != 0) std::memmove(to.data(), from.data(), count);
  return count;
}

uint64_t LoadUnsigned(ByteSpan bytes) {
  uint64_t value = 0;
  CopyBytes(AsWritableBytes(value), bytes);
  return value;
}

void StoreUnsigned(MutableByteSpan bytes, uint64_t value) {
  std::fill(bytes.begin(), bytes.end(), 0);
  CopyBytes(bytes, AsBytes(value));
}

void ByteReader::Seek(size_t position) {
  if (!ok_ || position > bytes_.size()) return Fail();
  position_ = position;
}

std::u16string ByteReader::TerminatedText() {
  std::u16string text;
  while (const char16_t character = U16()) text += character;
  return ok_ ? text : std::u16string();
}

std::string_view ByteReader::TerminatedAscii() {
  const ByteSpan rest = bytes_.subspan(position_);
  const size_t length = std::find(rest.begin(), rest.end(), 0) - rest.begin();
  Skip(length + 1);
  if (!ok_) return {};
  return {reinterpret_cast<const char*>(rest.data()), length};
}

ByteWriter& ByteWriter::Bytes(ByteSpan bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

ByteWriter& ByteWriter::Zeros(size_t count) {
  bytes_.resize(bytes_.size() + count);
  return *this;
}
