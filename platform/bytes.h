// Reading and writing byte formats. Every byte that comes from outside goes through ByteReader.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

using ByteSpan = std::span<const uint8_t>;
using MutableByteSpan = std::span<uint8_t>;

template <typename T>
concept Plain = std::is_trivially_copyable_v<T>;

// The bytes of one plain object.
template <Plain T>
ByteSpan AsBytes(const T& value) {
  static_assert(
      !requires { value.data(); }, "a range's bytes come from BytesOf");
  return {reinterpret_cast<const uint8_t*>(&value), sizeof value};
}

template <Plain T>
MutableByteSpan AsWritableBytes(T& value) {
  static_assert(
      !requires { value.data(); }, "a range's bytes come from WritableBytesOf");
  return {reinterpret_cast<uint8_t*>(&value), sizeof value};
}

// The bytes of the elements of a contiguous range; a string's terminator is not among them.
template <typename Range>
ByteSpan BytesOf(const Range& range) {
  return {reinterpret_cast<const uint8_t*>(std::data(range)),
          std::size(range) * sizeof *std::data(range)};
}

template <typename Range>
MutableByteSpan WritableBytesOf(Range& range) {
  return {reinterpret_cast<uint8_t*>(std::data(range)),
          std::size(range) * sizeof *std::data(range)};
}

bool SameBytes(ByteSpan a, ByteSpan b);

// Copies as much as fits and returns the count. The two may overlap.
size_t CopyBytes(MutableByteSpan to, ByteSpan from);

// A little-endian number of up to eight bytes, zero-extended or cut.
uint64_t LoadUnsigned(ByteSpan bytes);
void StoreUnsigned(MutableByteSpan bytes, uint64_t value);

// A cursor that cannot leave its bytes. A read past the end gives zero or nothing and clears ok()
// for good, so a parser reads all its fields and tests once.
class ByteReader {
 public:
  explicit ByteReader(ByteSpan bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  size_t position() const { return position_; }
  size_t remaining() const { return bytes_.size() - position_; }
  bool empty() const { return remaining() == 0; }

  ByteSpan Bytes(size_t count) {
    if (count > remaining()) {
      Fail();
      return {};
    }
    position_ += count;
    return bytes_.subspan(position_ - count, count);
  }
  ByteSpan Rest() { return Bytes(remaining()); }
  void Skip(size_t count) { Bytes(count); }
  void Seek(size_t position);
  void Fail() {
    ok_ = false;
    position_ = bytes_.size();
  }

  template <Plain T>
  T Read() {
    T value{};
    if (const ByteSpan bytes = Bytes(sizeof value); !bytes.empty()) {
      std::memcpy(static_cast<void*>(&value), bytes.data(), sizeof value);
    }
    return value;
  }
  uint8_t U8() { return Read<uint8_t>(); }
  uint16_t U16() { return Read<uint16_t>(); }
  uint32_t U24() { return static_cast<uint32_t>(LoadUnsigned(Bytes(3))); }
  uint32_t U32() { return Read<uint32_t>(); }
  uint64_t U64() { return Read<uint64_t>(); }
  uint16_t BigU16() { return __builtin_bswap16(U16()); }
  uint32_t BigU32() { return __builtin_bswap32(U32()); }

  // Text up to a terminator, which must be there and is consumed.
  std::u16string TerminatedText();
  std::string_view TerminatedAscii();

 private:
  ByteSpan bytes_;
  size_t position_ = 0;
  bool ok_ = true;
};

// Builds a small record, field by field.
class ByteWriter {
 public:
  ByteWriter& Bytes(ByteSpan bytes);
  ByteWriter& Zeros(size_t count);
  template <Plain T>
  ByteWriter& Write(const T& value) {
    return Bytes(AsBytes(value));
  }
  ByteWriter& U8(uint8_t value) { return Write(value); }
  ByteWriter& U16(uint16_t value) { return Write(value); }
  ByteWriter& U32(uint32_t value) { return Write(value); }
  ByteWriter& U64(uint64_t value) { return Write(value); }
  ByteWriter& BigU16(uint16_t value) { return U16(__builtin_bswap16(value)); }
  ByteWriter& BigU32(uint32_t value) { return U32(__builtin_bswap32(value)); }
  ByteWriter& TerminatedText(std::u16string_view text) { return Bytes(BytesOf(text)).U16(0); }

  size_t size() const { return bytes_.size(); }
  ByteSpan bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};
