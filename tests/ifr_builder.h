// Writes IFR opcode by opcode, for forms that the forms compiler cannot or would not produce.
#pragma once

#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/ifr.h"

namespace ifr {

struct Code : std::vector<uint8_t> {
  using vector::vector;
};

inline Code operator+(Code left, const Code& right) {
  for (const uint8_t byte : right) left.push_back(byte);
  return left;
}

// Each field is written at the size of its type.
Code Op(uint8_t opcode, const auto&... fields) {
  Code code = {opcode, 0};
  ((code = code + Code(AsBytes(fields).begin(), AsBytes(fields).end())), ...);
  code[1] = code.size();
  return code;
}

// Gives the first opcode a scope, which takes in the others and the body.
inline Code Scope(Code opener, const Code& body = {}) {
  opener[1] |= EFI_IFR_SCOPE;
  return opener + body + Op(EFI_IFR_END_OP);
}

inline constexpr EFI_STRING_ID kTitle = 1;
inline constexpr EFI_STRING_ID kHelp = 2;

inline Code Formset(const EFI_GUID& guid, const Code& body,
                    const EFI_GUID& class_guid = EFI_HII_PLATFORM_SETUP_FORMSET_GUID) {
  return Scope(Op(EFI_IFR_FORM_SET_OP, guid, kTitle, kHelp, uint8_t{1}, class_guid), body);
}
inline Code Form(EFI_FORM_ID id, const Code& body = {}) {
  return Scope(Op(EFI_IFR_FORM_OP, id, kHelp), body);
}

Code BufferStorage(EFI_VARSTORE_ID id, const EFI_GUID& guid, uint16_t size, const auto& name) {
  return Op(EFI_IFR_VARSTORE_OP, guid, id, size, name);
}
Code EfiStorage(EFI_VARSTORE_ID id, const EFI_GUID& guid, uint16_t size, const auto& name) {
  return Op(EFI_IFR_VARSTORE_EFI_OP, id, guid, uint32_t{3}, size, name);
}
inline Code NameValueStorage(EFI_VARSTORE_ID id, const EFI_GUID& guid) {
  return Op(EFI_IFR_VARSTORE_NAME_VALUE_OP, id, guid);
}

struct Header {
  EFI_QUESTION_ID id = 0;
  EFI_VARSTORE_ID storage = 0;
  uint16_t offset = 0xFFFF;
  uint8_t flags = 0;
  EFI_STRING_ID prompt = kTitle;
};

Code Question(uint8_t opcode, Header header, const auto&... fields) {
  return Op(opcode, header.prompt, kHelp, header.id, header.storage, header.offset, header.flags,
            fields...);
}

inline Code Checkbox(Header header, uint8_t flags = 0) {
  return Question(EFI_IFR_CHECKBOX_OP, header, flags);
}
inline Code Numeric16(Header header) {
  const uint8_t flags = EFI_IFR_DISPLAY_UINT_DEC | 1;
  return Question(EFI_IFR_NUMERIC_OP, header, flags, uint16_t{10}, uint16_t{0x8000}, uint16_t{5});
}
inline Code OneOf8(Header header) { return Question(EFI_IFR_ONE_OF_OP, header, uint32_t{0}); }
inline Code String(Header header, uint8_t max) {
  return Question(EFI_IFR_STRING_OP, header, uint8_t{0}, max, uint8_t{0});
}
inline Code Password(Header header, uint16_t max) {
  return Question(EFI_IFR_PASSWORD_OP, header, uint16_t{0}, max);
}
inline Code Action(Header header) { return Question(EFI_IFR_ACTION_OP, header); }
inline Code Link(EFI_FORM_ID form, Header header = {}) {
  return Question(EFI_IFR_REF_OP, header, form);
}
inline Code Text(EFI_STRING_ID prompt, EFI_STRING_ID value = 0) {
  return Op(EFI_IFR_TEXT_OP, prompt, kHelp, value);
}

template <typename T>
inline constexpr uint8_t kTypeOf = sizeof(T) == 1   ? 0
                                   : sizeof(T) == 2 ? 1
                                   : sizeof(T) == 4 ? 2
                                                    : 3;

template <typename T>
Code Option(T value, uint8_t flags = 0, EFI_STRING_ID text = kTitle) {
  return Op(EFI_IFR_ONE_OF_OPTION_OP, text, flags, kTypeOf<T>, value);
}
template <typename T>
Code Default(uint16_t store, T value, uint8_t type = kTypeOf<T>) {
  return Op(EFI_IFR_DEFAULT_OP, store, type, value);
}
inline Code DefaultExpression(const Code& expression) {
  return Scope(Op(EFI_IFR_DEFAULT_OP, uint16_t{0}, EFI_IFR_TYPE_OTHER),
               Scope(Op(EFI_IFR_VALUE_OP), expression));
}

inline Code Number(uint64_t value) { return Op(EFI_IFR_UINT64_OP, value); }
inline Code Truth(bool value) { return Op(value ? EFI_IFR_TRUE_OP : EFI_IFR_FALSE_OP); }
inline Code Equals(EFI_QUESTION_ID id, uint16_t value) {
  return Op(EFI_IFR_EQ_ID_VAL_OP, id, value);
}

inline Code SuppressIf(const Code& test, const Code& body) {
  return Scope(Op(EFI_IFR_SUPPRESS_IF_OP), test + body);
}
inline Code GrayOutIf(const Code& test, const Code& body) {
  return Scope(Op(EFI_IFR_GRAY_OUT_IF_OP), test + body);
}
inline Code Check(uint8_t opcode, EFI_STRING_ID error, const Code& test) {
  return Scope(Op(opcode, error), test);
}

}  // namespace ifr
