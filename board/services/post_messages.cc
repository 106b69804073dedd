// What the board says about itself on the power-on text screen.

#include "board/services/services.h"
#include "platform/firmware.h"
#include "platform/firmware_identity.h"
#include "platform/format.h"
#include "platform/protocols/post_services.h"

namespace board {
namespace {

Event post_services_arrival;

void ShowPostMessages(EFI_EVENT /*event*/, void* /*context*/) {
  auto* post = LocateProtocol<POST_SERVICES_PROTOCOL>();
  if (post == nullptr) return;
  post_services_arrival.Close();
  post->ShowMessage(Format(u"%s UEFI BIOS, version %04d (%s)", RunningFirmware().model,
                           RunningFirmware().version, RunningFirmware().date)
                        .c_str());
  post->ShowMessage(u"Press DEL or F2 for setup, F8 for the boot menu");
}

}  // namespace

void InstallPostMessages() {
  post_services_arrival = Event::OnProtocol(POST_SERVICES_PROTOCOL::kGuid, ShowPostMessages);
}

}  // namespace board
