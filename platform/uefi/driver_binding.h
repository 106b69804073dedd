// How a driver offers itself for the controllers that the firmware connects.
#pragma once

#include "platform/uefi/base.h"
#include "platform/uefi/device_path.h"

struct EFI_DRIVER_BINDING_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("18A031AB-B443-4D1A-A5C0-0C09261E9F71");
  using This = EFI_DRIVER_BINDING_PROTOCOL;

  EFI_STATUS (*Supported)(This*, EFI_HANDLE controller, EFI_DEVICE_PATH_PROTOCOL* remaining_path);
  EFI_STATUS (*Start)(This*, EFI_HANDLE controller, EFI_DEVICE_PATH_PROTOCOL* remaining_path);
  EFI_STATUS (*Stop)(This*, EFI_HANDLE controller, size_t child_count, EFI_HANDLE* children);
  uint32_t Version;
  EFI_HANDLE ImageHandle;
  EFI_HANDLE DriverBindingHandle;
};
