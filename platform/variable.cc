#include "platform/variable.h"

Buffer ReadVariableToBuffer(const char16_t* name, const EFI_GUID& vendor, uint32_t* attributes) {
  size_t size = 0;
  if (gRT->GetVariable(name, &vendor, nullptr, &size, nullptr) != EFI_BUFFER_TOO_SMALL) return {};
  Buffer value = Buffer::Allocate(size);
  if (!value || EFI_ERROR(gRT->GetVariable(name, &vendor, attributes, &size, value.data())))
    return {};
  value.Truncate(size);
  return value;
}

bool VariableExists(const char16_t* name, const EFI_GUID& vendor) {
  size_t size = 0;
  return gRT->GetVariable(name, &vendor, nullptr, &size, nullptr) == EFI_BUFFER_TOO_SMALL;
}

EFI_STATUS WriteVariable(const char16_t* name, const EFI_GUID& vendor, uint32_t attributes,
                         ByteSpan value) {
  return gRT->SetVariable(name, &vendor, attributes, value.size(), value.data());
}

EFI_STATUS DeleteVariable(const char16_t* name, const EFI_GUID& vendor) {
  return gRT->SetVariable(name, &vendor, 0, 0, nullptr);
}
