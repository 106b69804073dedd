// Connects everything, then tells how many network interfaces there are and how many have TCP.

#include "platform/debug.h"
#include "platform/firmware.h"

EFI_STATUS DriverMain(EFI_HANDLE /*image*/) {
  constexpr EFI_GUID kSimpleNetwork = Guid("A19832B9-AC25-11D3-9A2D-0090273FC14D");
  constexpr EFI_GUID kTcp4ServiceBinding = Guid("00720665-67EB-4A99-BAF7-D3C33A1C7CC9");
  for (EFI_HANDLE handle : LocateAllHandles()) {
    gBS->ConnectController(handle, nullptr, nullptr, true);
  }
  DebugPrint("interfaces %d, with TCP %d\n", LocateHandles(kSimpleNetwork).size(),
             LocateHandles(kTcp4ServiceBinding).size());
  return EFI_SUCCESS;
}
