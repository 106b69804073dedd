// The "Network Stack" setting. While it is off the board keeps every network interface to itself,
// which stops the protocol drivers on it and keeps them from starting again.
#include "board/services/services.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"

namespace board {
namespace {

constexpr EFI_GUID kSimpleNetworkGuid = Guid("A19832B9-AC25-11D3-9A2D-0090273FC14D");

void ClaimInterfaces(EFI_EVENT /*event*/, void* /*context*/) {
  for (EFI_HANDLE handle : LocateHandles(kSimpleNetworkGuid)) {
    void* interface = nullptr;
    gBS->OpenProtocol(handle, &kSimpleNetworkGuid, &interface, gImageHandle, nullptr,
                      EFI_OPEN_PROTOCOL_EXCLUSIVE);
  }
}

}  // namespace

void ApplyNetworkSwitch() {
  const auto setting = ReadBoardVariable<NetworkStackVar>();
  if (!setting || setting->enabled) return;
  static const Event on_new_interface = Event::OnProtocol(kSimpleNetworkGuid, ClaimInterfaces);
  ClaimInterfaces(nullptr, nullptr);
}

}  // namespace board
