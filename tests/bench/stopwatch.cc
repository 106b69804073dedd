// A loader that logs how long after power-on it was started.

#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "tests/bench/guest_clock.h"

EFI_STATUS DriverMain(EFI_HANDLE /*image*/) {
  const uint64_t started = hw::ReadTimeStampCounter();
  DebugPrint("Loader started after %d us\n", GuestClock().Microseconds(started));
  while (true) asm volatile("hlt");
}
