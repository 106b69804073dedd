// What the pieces of the simulated firmware know of each other.
#pragma once

#include "platform/uefi/services.h"

namespace sim {

// State that must outlive the destructors of the driver's globals, which still call the firmware.
template <typename T>
T& Immortal() {
  static T* const instance = new T;
  return *instance;
}

void AddEventServices(EFI_BOOT_SERVICES& services);
void AddProtocolServices(EFI_BOOT_SERVICES& services);
void AddVariableServices(EFI_RUNTIME_SERVICES& services);
void ForgetRegistrations(EFI_EVENT event);

}  // namespace sim
