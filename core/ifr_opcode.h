// A checked view of one opcode of a form package. The packages come from any driver, so nothing
// here reads beyond the opcode's own length or walks beyond the block that holds it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "platform/uefi/ifr.h"

class IfrRange;

class IfrOpcode {
 public:
  IfrOpcode() = default;
  // The opcode at the start of `rest`, which runs to the end of its block.
  explicit IfrOpcode(std::span<const uint8_t> rest) : rest_(rest) {}

  // False for no opcode: at the end of the block, and at an opcode with an impossible length.
  explicit operator bool() const { return length() != 0; }

  uint8_t code() const { return *this ? rest_[0] : 0; }
  bool Is(auto... codes) const { return ((code() == codes) || ...); }
  bool has_scope() const { return *this && (rest_[1] & EFI_IFR_SCOPE) != 0; }
  size_t length() const {
    if (rest_.size() < sizeof(EFI_IFR_OP_HEADER)) return 0;
    const size_t claimed = rest_[1] & EFI_IFR_LENGTH_MASK;
    return claimed >= sizeof(EFI_IFR_OP_HEADER) && claimed <= rest_.size() ? claimed : 0;
  }
  const uint8_t* address() const { return rest_.data(); }

  // The opcode's bytes from `offset` on.
  std::span<const uint8_t> Bytes(size_t offset = 0) const {
    return rest_.first(length()).subspan(std::min(offset, length()));
  }
  // A copy of the opcode as one of the structs of ifr.h. Fields beyond its length are zero.
  template <typename T>
  T As(size_t offset = 0) const {
    T fields{};
    const std::span<const uint8_t> bytes = Bytes(offset);
    std::copy_n(bytes.begin(), std::min(bytes.size(), sizeof(T)),
                reinterpret_cast<uint8_t*>(&fields));
    return fields;
  }
  // A little-endian number of up to eight bytes.
  uint64_t Number(size_t offset, size_t width) const;

  // The opcode that follows, which is the first of this one's scope when it has one.
  IfrOpcode Next() const { return *this ? IfrOpcode(rest_.subspan(length())) : *this; }
  // The opcode that follows this one's whole scope and its END.
  IfrOpcode NextSibling() const;

  // Every opcode in the scope at any depth, without the END that closes it.
  IfrRange Scope() const;
  // Only those directly in the scope.
  IfrRange Children() const;
  // The first opcode of that kind in the scope, at any depth.
  IfrOpcode Find(uint8_t code) const;
  // The scopes opened from this opcode on that are still open at `inner`, outermost first.
  std::vector<IfrOpcode> ScopesAround(IfrOpcode inner) const;

  bool IsQuestion() const;
  // SUPPRESS_IF, GRAY_OUT_IF, DISABLE_IF and the two checks.
  bool IsCondition() const;
  // INCONSISTENT_IF and NO_SUBMIT_IF.
  bool IsCheck() const { return Is(EFI_IFR_INCONSISTENT_IF_OP, EFI_IFR_NO_SUBMIT_IF_OP); }
  bool IsForm() const { return Is(EFI_IFR_FORM_OP, EFI_IFR_FORM_MAP_OP); }

  bool operator==(const IfrOpcode& other) const { return address() == other.address(); }

 private:
  std::span<const uint8_t> rest_;
};

// The opcodes from a first one up to the END that closes the scope they lie in.
class IfrRange {
 public:
  enum class Depth { kAll, kTopLevel };
  struct Sentinel {};

  IfrRange() = default;
  IfrRange(IfrOpcode first, Depth depth) : current_(first), depth_(depth) {}

  IfrRange begin() const { return *this; }
  Sentinel end() const { return {}; }
  IfrOpcode operator*() const { return current_; }
  IfrRange& operator++();
  bool operator==(Sentinel) const {
    return !current_ || (open_scopes_ == 0 && current_.Is(EFI_IFR_END_OP));
  }

 private:
  IfrOpcode current_;
  Depth depth_ = Depth::kAll;
  size_t open_scopes_ = 0;
};

// Whether every opcode has a possible length, the last ends with the block, and scopes balance.
bool IsWellFormedIfr(std::span<const uint8_t> opcodes);
