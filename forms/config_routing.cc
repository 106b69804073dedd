#include "forms/config_routing.h"

#include <algorithm>

#include "core/form_tables.h"
#include "core/hii_strings.h"
#include "forms/driver_call.h"
#include "forms/lookups.h"
#include "platform/format.h"
#include "platform/secret.h"
#include "platform/text.h"

namespace {

using Text = std::u16string_view;

// The settings of one network driver, which must not be written back.
constexpr EFI_GUID kUndiDataGuid = Guid("A31ABB16-C627-475B-988E-7EE0776740F3");
constexpr Text kUndiDataName = u"UndiNVData";

constexpr Text kLowerDigits = u"0123456789abcdef";
constexpr Text kUpperDigits = u"0123456789ABCDEF";
constexpr int kBitsPerDigit = 4;
constexpr size_t kDigitsPerByte = 2;

bool IsNameValue(const FORM_VARIABLE& variable) { return variable.flags & VAR_NAME_VALUE; }

// A value is written as little-endian numbers of this many bytes each: a name/value that is too
// wide for a number is a text, and anything else is one number.
size_t GroupSize(const FORM_VARIABLE& variable, size_t width) {
  return IsNameValue(variable) && width > sizeof(uint64_t) ? sizeof(char16_t) : width;
}

void AppendHex(std::u16string& text, ByteSpan bytes, size_t group_size, Text digits) {
  for (size_t start = 0; start < bytes.size(); start += group_size) {
    for (size_t i = std::min(start + group_size, bytes.size()); i-- > start;) {
      text += digits[bytes[i] >> kBitsPerDigit];
      text += digits[bytes[i] % digits.size()];
    }
  }
}

Text LeadingHexDigits(Text text) {
  return {text.begin(),
          std::ranges::find_if_not(text, [](char16_t c) { return HexDigitValue(c).has_value(); })};
}

// Byte `index` of the number that the digits spell, counted from the lowest.
uint8_t HexByte(Text digits, size_t index) {
  const auto digit = [digits](size_t from_end) {
    return from_end < digits.size() ? *HexDigitValue(digits[digits.size() - 1 - from_end]) : 0;
  };
  return digit(index * kDigitsPerByte + 1) << kBitsPerDigit | digit(index * kDigitsPerByte);
}

// Moves past the next occurrence of the keyword.
bool SkipPast(Text& text, Text keyword) {
  const size_t found = text.find(keyword);
  if (found == text.npos) return false;
  text.remove_prefix(found + keyword.size());
  return true;
}

// The elements between the header and the alternative configurations that may follow them.
std::optional<Text> AnswerBody(Text answer) {
  if (!answer.starts_with(u"GUID=") || !SkipPast(answer, u"&NAME=") ||
      !SkipPast(answer, u"&PATH=")) {
    return std::nullopt;
  }
  return answer.substr(0, answer.find(u"&GUID="));
}

// Fills `value`, which stands for the bytes from `offset` on, from every element that covers it.
EFI_STATUS ReadBlockElements(Text body, size_t offset, MutableByteSpan value) {
  const auto number_after = [&body](Text keyword) -> std::optional<uint64_t> {
    if (!SkipPast(body, keyword)) return std::nullopt;
    return ParseUnsigned(LeadingHexDigits(body), kLowerDigits.size());
  };
  EFI_STATUS status = EFI_NOT_FOUND;
  while (const std::optional<uint64_t> start = number_after(u"&OFFSET=")) {
    const std::optional<uint64_t> width = number_after(u"&WIDTH=");
    if (!width || !SkipPast(body, u"&VALUE=")) break;
    const Text digits = LeadingHexDigits(body);
    for (size_t at = std::max<uint64_t>(*start, offset);
         at < offset + value.size() && at - *start < *width; ++at) {
      value[at - offset] = HexByte(digits, at - *start);
    }
    status = EFI_SUCCESS;
  }
  return status;
}

EFI_STATUS ReadNamedElement(Text body, const FORM_VARIABLE& variable, MutableByteSpan value) {
  if (!SkipPast(body, Format(u"&%s=", variable.Name()))) return EFI_NOT_FOUND;
  const Text digits = LeadingHexDigits(body);
  const size_t group_size = GroupSize(variable, value.size());
  const size_t group_digits =
      group_size == value.size() ? digits.size() : group_size * kDigitsPerByte;
  for (size_t i = 0; i < value.size(); ++i) {
    const size_t group_start = std::min(i / group_size * group_digits, digits.size());
    value[i] = HexByte(digits.substr(group_start, group_digits), i % group_size);
  }
  return EFI_SUCCESS;
}

std::optional<VariableNumber> NumberOf(const FORM_VARIABLE& variable) {
  for (VariableNumber number = 0; number < FormVariableTable.size(); ++number) {
    if (&FormVariableTable[number] == &variable) return number;
  }
  return std::nullopt;
}

EFI_STATUS SendRequest(const FORM_VARIABLE& variable, const std::u16string& request,
                       PoolPtr<char16_t>& answer) {
  const CallbackContext context(variable.hii_handle, NumberOf(variable));
  const char16_t* progress = nullptr;
  char16_t* results = nullptr;
  EFI_STATUS status = EFI_SUCCESS;
  if (IsNameValue(variable)) {
    EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
    status = FindConfigAccess(variable.hii_handle, access);
    if (!EFI_ERROR(status))
      status = access->ExtractConfig(access, request.c_str(), &progress, &results);
  } else {
    status = Hii.routing->ExtractConfig(Hii.routing, request.c_str(), &progress, &results);
  }
  if (EFI_ERROR(status)) return status;
  answer.reset(results);
  return answer ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS Route(const std::u16string& configuration, EFI_HII_HANDLE handle,
                 std::optional<VariableNumber> variable) {
  const CallbackContext context(handle, variable);
  const char16_t* progress = nullptr;
  return Hii.routing->RouteConfig(Hii.routing, configuration.c_str(), &progress);
}

}  // namespace

EFI_STATUS BuildConfigHeader(const FORM_VARIABLE& variable, std::u16string& header) {
  if (!variable.hii_handle) return EFI_NOT_FOUND;
  const std::optional<DevicePath> path = GetHiiHandleDevicePath(variable.hii_handle);
  if (!path) return EFI_UNSUPPORTED;
  header = u"GUID=";
  AppendHex(header, AsBytes(variable.guid), 1, kLowerDigits);
  header += u"&NAME=";
  AppendHex(header, BytesOf(variable.Name()), sizeof(char16_t), kLowerDigits);
  header += u"&PATH=";
  AppendHex(header, path->bytes(), 1, kLowerDigits);
  return EFI_SUCCESS;
}

void AppendOffsetWidth(std::u16string& request, size_t offset, size_t width) {
  request += Format(u"&OFFSET=%x&WIDTH=%x", offset, width);
}

EFI_STATUS ExtractVariableConfig(const FORM_VARIABLE& variable, Buffer& value, size_t offset,
                                 size_t width) {
  std::u16string request;
  if (const EFI_STATUS status = BuildConfigHeader(variable, request); EFI_ERROR(status))
    return status;
  if (IsNameValue(variable)) {
    request += Format(u"&%s", variable.Name());
  } else {
    AppendOffsetWidth(request, offset, width);
  }

  PoolPtr<char16_t> answer;
  if (const EFI_STATUS status = SendRequest(variable, request, answer); EFI_ERROR(status))
    return status;
  const std::optional<Text> body = AnswerBody(answer.get());
  if (!body) return EFI_NOT_FOUND;

  Buffer bytes = Buffer::Allocate(width);
  if (!bytes) return EFI_OUT_OF_RESOURCES;
  const EFI_STATUS status = IsNameValue(variable) ? ReadNamedElement(*body, variable, bytes.bytes())
                                                  : ReadBlockElements(*body, offset, bytes.bytes());
  if (!EFI_ERROR(status)) value = std::move(bytes);
  return status;
}

EFI_STATUS RouteVariableConfig(const FORM_VARIABLE& variable, std::span<const uint8_t> value) {
  if (variable.guid == kUndiDataGuid && variable.Name() == kUndiDataName) return EFI_SUCCESS;
  std::u16string configuration;
  if (const EFI_STATUS status = BuildConfigHeader(variable, configuration); EFI_ERROR(status))
    return status;
  if (IsNameValue(variable)) {
    configuration += Format(u"&%s=", variable.Name());
  } else {
    AppendOffsetWidth(configuration, 0, variable.size);
    configuration += u"&VALUE=";
  }

  // The value may hold a driver's password; reserving leaves no stray copy behind.
  SecretBytes bytes(variable.size);
  CopyBytes(bytes, value);
  configuration.reserve(configuration.size() + bytes.size() * kDigitsPerByte + 1);
  AppendHex(configuration, bytes, GroupSize(variable, bytes.size()), kUpperDigits);
  if (IsNameValue(variable)) configuration += u'&';

  const EFI_STATUS status = Route(configuration, variable.hii_handle, NumberOf(variable));
  WipeAndFreeString(configuration);
  return status;
}

EFI_STATUS RouteActionConfig(const FORM_CONTROL& control) {
  if (!control.opcode) return EFI_UNSUPPORTED;
  const EFI_STRING_ID id = control.opcode.As<EFI_IFR_ACTION>().QuestionConfig;
  if (!control.opcode.Is(EFI_IFR_ACTION_OP) || id == kInvalidString) return EFI_SUCCESS;
  const std::u16string configuration = GetHiiString(control.hii_handle, id);
  return configuration.empty() ? EFI_SUCCESS
                               : Route(configuration, control.hii_handle, control.storage());
}
