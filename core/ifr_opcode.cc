#include "core/ifr_opcode.h"

#include "platform/bytes.h"

uint64_t IfrOpcode::Number(size_t offset, size_t width) const {
  const ByteSpan bytes = Bytes(offset);
  return bytes.size() < width ? 0 : LoadUnsigned(bytes.first(width));
}

IfrOpcode IfrOpcode::NextSibling() const {
  IfrOpcode opcode = Next();
  for (size_t depth = has_scope(); depth > 0 && opcode; opcode = opcode.Next()) {
    if (opcode.has_scope()) ++depth;
    if (opcode.Is(EFI_IFR_END_OP)) --depth;
  }
  return opcode;
}

IfrRange IfrOpcode::Scope() const {
  return has_scope() ? IfrRange(Next(), IfrRange::Depth::kAll) : IfrRange();
}

IfrRange IfrOpcode::Children() const {
  return has_scope() ? IfrRange(Next(), IfrRange::Depth::kTopLevel) : IfrRange();
}

IfrOpcode IfrOpcode::Find(uint8_t code) const {
  for (const IfrOpcode opcode : Scope()) {
    if (opcode.Is(code)) return opcode;
  }
  return {};
}

std::vector<IfrOpcode> IfrOpcode::ScopesAround(IfrOpcode inner) const {
  std::vector<IfrOpcode> scopes;
  for (IfrOpcode opcode = *this; opcode; opcode = opcode.Next()) {
    if (opcode == inner) return scopes;
    if (opcode.has_scope()) scopes.push_back(opcode);
    if (opcode.Is(EFI_IFR_END_OP) && !scopes.empty()) scopes.pop_back();
  }
  return {};
}

bool IfrOpcode::IsQuestion() const {
  return Is(EFI_IFR_ONE_OF_OP, EFI_IFR_CHECKBOX_OP, EFI_IFR_NUMERIC_OP, EFI_IFR_PASSWORD_OP,
            EFI_IFR_ACTION_OP, EFI_IFR_REF_OP, EFI_IFR_DATE_OP, EFI_IFR_TIME_OP, EFI_IFR_STRING_OP,
            EFI_IFR_ORDERED_LIST_OP);
}

bool IfrOpcode::IsCondition() const {
  return Is(EFI_IFR_SUPPRESS_IF_OP, EFI_IFR_GRAY_OUT_IF_OP, EFI_IFR_DISABLE_IF_OP) || IsCheck();
}

IfrRange& IfrRange::operator++() {
  if (depth_ == Depth::kTopLevel) {
    current_ = current_.NextSibling();
    return *this;
  }
  if (current_.has_scope()) ++open_scopes_;
  if (current_.Is(EFI_IFR_END_OP)) --open_scopes_;
  current_ = current_.Next();
  return *this;
}

bool IsWellFormedIfr(std::span<const uint8_t> opcodes) {
  size_t depth = 0;
  size_t walked = 0;
  for (IfrOpcode opcode(opcodes); opcode; opcode = opcode.Next()) {
    walked += opcode.length();
    if (opcode.Is(EFI_IFR_END_OP)) {
      if (depth == 0 || opcode.has_scope()) return false;
      --depth;
    }
    if (opcode.has_scope()) ++depth;
  }
  return walked == opcodes.size() && depth == 0;
}
