// What the pieces of the simulated firmware know of each other.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/services.h"

namespace sim {

// State that must outlive the destructors of the driver's globals, which still call the firmware.
template <typename T>
T& Immortal() {
  static T* const instance = new T;
  return *instance;
}

// The size handshake of every service that fills a caller's buffer.
EFI_STATUS Deliver(ByteSpan bytes, size_t* size, void* buffer);

void AddEventServices(EFI_BOOT_SERVICES& services);
void AddProtocolServices(EFI_BOOT_SERVICES& services);
void AddVariableServices(EFI_RUNTIME_SERVICES& services);
void ForgetRegistrations(EFI_EVENT event);

}  // namespace sim
