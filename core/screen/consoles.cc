#include "core/screen/consoles.h"

#include "core/post/post_screen.h"
#include "core/post/ui_override.h"
#include "core/state.h"
#include "platform/firmware.h"
#include "platform/protocols/pointer_cursor.h"
#include "platform/uefi/console.h"
#include "platform/uefi/device_path.h"

namespace {

enum ReadyBit : uint32_t {
  kGraphicsReady = 0x01,
  kConsoleModeReady = 0x02,
  kTextInputReady = 0x04,
  kTextOutputReady = 0x08,
  kPointerReady = 0x10,
};
constexpr uint32_t kScreenReady = kGraphicsReady | kConsoleModeReady | kTextOutputReady;

struct WATCHED_PROTOCOL {
  EFI_GUID protocol;
  ReadyBit bit;
  Event arrival = {};
};

WATCHED_PROTOCOL watched[] = {
    {EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, kGraphicsReady},
    {CONSOLE_MODE_PROTOCOL::kGuid, kConsoleModeReady},
    {EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, kTextInputReady},
    {EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::kGuid, kTextOutputReady},
    {POINTER_CURSOR_PROTOCOL::kGuid, kPointerReady},
};
Event graphics_arrival;
uint32_t ready_mask = 0;

bool IsUsable(const WATCHED_PROTOCOL& record) {
  if (record.bit == kGraphicsReady) {
    LocateGraphicsOutput();
    return EngineGraphicsOutput != nullptr;
  }
  return IsInstalled(record.protocol) && (record.bit != kTextInputReady || gST->ConIn != nullptr);
}

// Some firmware keeps both consoles on one handle and names it only as the output's.
void ShareConsoleHandle() {
  if (gST->ConsoleInHandle == gST->ConsoleOutHandle ||
      HandleProtocol<EFI_SIMPLE_TEXT_INPUT_PROTOCOL>(gST->ConsoleOutHandle) != gST->ConIn) {
    return;
  }
  gST->ConsoleInHandle = gST->ConsoleOutHandle;
  UpdateSystemTableCrc();
}

void ConsoleArrivalCallback(EFI_EVENT /*event*/, void* context) {
  const auto& record = *static_cast<const WATCHED_PROTOCOL*>(context);
  if (EngineState >= ENGINE_STATE::kEnteringSetup) return;
  if ((ready_mask & record.bit) != 0 || !IsUsable(record)) return;

  ready_mask |= record.bit;
  if (record.bit == kTextInputReady) ShareConsoleHandle();
  if ((ready_mask & kScreenReady) != kScreenReady) return;

  if (!IsPostScreenPrepared()) SetupPostScreen();
  if (gST->ConIn != nullptr && !PowerOnFlags.post_graphics_done) SetupPostGraphics();
}

void GraphicsArrivalCallback(EFI_EVENT /*event*/, void* /*context*/) { LocateGraphicsOutput(); }

}  // namespace

std::vector<EFI_HANDLE> LocateDisplays() {
  std::vector<EFI_HANDLE> handles = LocateHandles<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  std::erase_if(handles, [](EFI_HANDLE handle) {
    return !HasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid);
  });
  return handles;
}

void LocateGraphicsOutput() {
  const std::vector<EFI_HANDLE> displays = LocateDisplays();
  EngineGraphicsOutput =
      displays.empty() ? nullptr : HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(displays.back());
}

void SetConsoleMode(ConsoleMode mode) {
  if (auto* console = LocateProtocol<CONSOLE_MODE_PROTOCOL>()) console->SetMode(console, mode);
}

bool IsGraphicsOutputReady() { return (ready_mask & kGraphicsReady) != 0; }

EFI_STATUS RegisterConsoleNotifications() {
  // The only step that can fail the driver comes first, while nothing is on the screen.
  graphics_arrival =
      Event::OnProtocol(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, GraphicsArrivalCallback);
  if (!graphics_arrival) return EFI_OUT_OF_RESOURCES;
  graphics_arrival.Signal();

  for (WATCHED_PROTOCOL& record : watched) {
    record.arrival = Event::OnProtocol(record.protocol, ConsoleArrivalCallback, &record);
    if (record.arrival) record.arrival.Signal();  // It may be there already.
  }
  return EFI_SUCCESS;
}
