// The names that a driver gives itself and its controllers. The texts stay the driver's.
#pragma once

#include "platform/uefi/base.h"

struct EFI_COMPONENT_NAME2_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("6A7A5CFF-E8D9-4F70-BADA-75AB3025CE14");
  // The same members, with three-letter language codes.
  static constexpr EFI_GUID kFirstEditionGuid = Guid("107A772C-D5E1-11D4-9A46-0090273FC14D");
  using This = EFI_COMPONENT_NAME2_PROTOCOL;

  EFI_STATUS (*GetDriverName)(This*, const char* language, const char16_t** name);
  EFI_STATUS(*GetControllerName)
  (This*, EFI_HANDLE controller, EFI_HANDLE child, const char* language, const char16_t** name);
  const char* SupportedLanguages;
};
