// UEFI variables.
#pragma once

#include <optional>

#include "platform/pool.h"
#include "platform/uefi/services.h"

inline constexpr EFI_GUID kGlobalVariableGuid = Guid("8BE4DF61-93CA-11D2-AA0D-00E098032B8C");

// The usual attribute sets.
inline constexpr uint32_t kVolatileBootOnly = EFI_VARIABLE_BOOTSERVICE_ACCESS;
inline constexpr uint32_t kVolatileRuntime = kVolatileBootOnly | EFI_VARIABLE_RUNTIME_ACCESS;
inline constexpr uint32_t kStoredBootOnly = kVolatileBootOnly | EFI_VARIABLE_NON_VOLATILE;
inline constexpr uint32_t kStoredRuntime = kVolatileRuntime | EFI_VARIABLE_NON_VOLATILE;

// The whole value, with a zero byte behind it. False when the variable is absent or unreadable.
Buffer ReadVariableToBuffer(const char16_t* name, const EFI_GUID& vendor,
                            uint32_t* attributes = nullptr);

// A value of fixed size. One that is stored with any other size counts as absent.
template <Plain T>
std::optional<T> ReadVariable(const char16_t* name, const EFI_GUID& vendor) {
  T value{};
  size_t size = sizeof value;
  const EFI_STATUS status = gRT->GetVariable(name, &vendor, nullptr, &size, &value);
  if (EFI_ERROR(status) || size != sizeof value) return std::nullopt;
  return value;
}

// Whether the variable is stored, whatever its size.
bool VariableExists(const char16_t* name, const EFI_GUID& vendor);

EFI_STATUS WriteVariable(const char16_t* name, const EFI_GUID& vendor, uint32_t attributes,
                         ByteSpan value);
EFI_STATUS DeleteVariable(const char16_t* name, const EFI_GUID& vendor);
