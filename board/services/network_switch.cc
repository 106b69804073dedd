// The "Network Stack" setting. While it is off the board keeps every network interface to itself,
// which stops the protocol drivers on it and keeps them from starting again.
#include "board/services/services.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"
#include "platform/uefi/network.h"

namespace board {
namespace {

void ClaimInterfaces(EFI_EVENT /*event*/, void* /*context*/) {
  for (EFI_HANDLE handle : LocateHandles(EFI_SIMPLE_NETWORK_PROTOCOL::kGuid)) {
    void* interface = nullptr;
    gBS->OpenProtocol(handle, &EFI_SIMPLE_NETWORK_PROTOCOL::kGuid, &interface, gImageHandle,
                      nullptr, EFI_OPEN_PROTOCOL_EXCLUSIVE);
  }
}

}  // namespace

void ApplyNetworkSwitch() {
  const auto setting = ReadBoardVariable<NetworkStackVar>();
  if (!setting || setting->enabled) return;
  static const Event on_new_interface =
      Event::OnProtocol(EFI_SIMPLE_NETWORK_PROTOCOL::kGuid, ClaimInterfaces);
  ClaimInterfaces(nullptr, nullptr);
}

}  // namespace board
