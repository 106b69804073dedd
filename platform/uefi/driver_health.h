// The Driver Health protocol.
#pragma once

#include "platform/uefi/base.h"

enum EFI_DRIVER_HEALTH_STATUS : uint32_t {
  EfiDriverHealthStatusHealthy,
  EfiDriverHealthStatusRepairRequired,
  EfiDriverHealthStatusConfigurationRequired,
  EfiDriverHealthStatusFailed,
  EfiDriverHealthStatusReconnectRequired,
  EfiDriverHealthStatusRebootRequired,
};

// A list of these ends with a null HiiHandle. It is pool memory that the caller frees.
struct EFI_DRIVER_HEALTH_HII_MESSAGE {
  void* HiiHandle;
  uint16_t StringId;
  uint64_t MessageCode;
};

struct EFI_DRIVER_HEALTH_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("2A534210-9280-41D8-AE79-CADA01A2B127");

  EFI_STATUS(*GetHealthStatus)
  (EFI_DRIVER_HEALTH_PROTOCOL* self, EFI_HANDLE controller, EFI_HANDLE child,
   EFI_DRIVER_HEALTH_STATUS* status, EFI_DRIVER_HEALTH_HII_MESSAGE** messages,
   void** form_hii_handle);
  EFI_STATUS(*Repair)
  (EFI_DRIVER_HEALTH_PROTOCOL* self, EFI_HANDLE controller, EFI_HANDLE child,
   EFI_STATUS (*notify)(size_t value, size_t limit));
};
