// The pointer service, and beneath it the driver of the machine's USB tablet.

#include "platform/protocols/pointer_cursor.h"

#include "board/services/pointer_events.h"
#include "board/services/services.h"
#include "graphics/geometry.h"
#include "platform/bytes.h"
#include "platform/firmware.h"
#include "platform/uefi/driver_binding.h"
#include "platform/uefi/usb.h"

namespace board {
namespace {

constexpr uint64_t kDoubleClickMs = 400;
// Reports arrive at this level or below.
constexpr EFI_TPL kReportLevel = TPL_NOTIFY;

PointerEvents events;
Event double_click_timer;  // Signalled while a click would be too late to count as the second.
gfx::IRect bounds;
bool listening = false;
PointerMode mode = PointerMode::kActive;

// The service

using Self = POINTER_CURSOR_PROTOCOL;

EFI_STATUS Listen(bool on) {
  const ScopedTpl guard(kReportLevel);
  events.Flush();
  listening = on;
  return EFI_SUCCESS;
}

EFI_STATUS SetBounds(Self* /*self*/, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (left >= right || top >= bottom) return EFI_INVALID_PARAMETER;
  bounds = {left, top, right, bottom};
  return Listen(true);
}

EFI_STATUS SetMode(Self* /*self*/, PointerMode new_mode) {
  if (new_mode == mode) return EFI_SUCCESS;
  mode = new_mode;
  return Listen(listening);
}

EFI_STATUS Refresh(Self* /*self*/) {
  const ScopedTpl guard(kReportLevel);
  if (listening && mode == PointerMode::kActive) {
    events.Advance();
  } else {
    events.Flush();
  }
  return EFI_SUCCESS;
}

EFI_STATUS GetPosition(Self* /*self*/, int32_t* x, int32_t* y, int32_t* z) {
  if (x == nullptr || y == nullptr) return EFI_INVALID_PARAMETER;
  const PointerEvents::Sample& sample = events.Read();
  *x = bounds.left + sample.x * bounds.width() / TabletReport::kRange;
  *y = bounds.top + sample.y * bounds.height() / TabletReport::kRange;
  if (z != nullptr) *z = 0;
  return EFI_SUCCESS;
}

EFI_STATUS GetEvent(Self* /*self*/, PointerEvent* event) {
  if (event == nullptr) return EFI_INVALID_PARAMETER;
  *event = events.Read().event;
  return EFI_SUCCESS;
}

POINTER_CURSOR_PROTOCOL pointer_cursor = {
    .Refresh = Refresh,
    .SetBounds = SetBounds,
    .Start = [](Self*) { return Listen(true); },
    .Hide = [](Self*) { return EFI_SUCCESS; },  // The setup draws the pointer.
    .GetPosition = GetPosition,
    .SetSpeed = [](Self*, uint32_t) { return EFI_SUCCESS; },  // A tablet's position is absolute.
    .GetEvent = GetEvent,
    .Stop = [](Self*) { return Listen(false); },
    .SetMode = SetMode,
    .IsDragging = [](Self*) { return events.dragging(); },
};

// The driver

constexpr uint8_t kReportEndpoint = 0x81;

EFI_STATUS OnReport(void* data, size_t size, void* /*context*/, uint32_t transfer_errors) {
  ByteReader in({static_cast<const uint8_t*>(data), data == nullptr ? 0 : size});
  const auto report = in.Read<TabletReport>();
  if (transfer_errors != 0 || !in.ok()) return EFI_DEVICE_ERROR;
  const bool too_late = double_click_timer.Check();
  if (events.Add(report, !too_late)) {
    double_click_timer.SetTimer(TimerRelative, kDoubleClickMs);
  } else if (too_late) {
    double_click_timer.Signal();  // Checking has cleared it.
  }
  return EFI_SUCCESS;
}

// The emulator's keyboard and mouse have the same ids, but they speak the boot protocol.
bool IsTablet(EFI_USB_IO_PROTOCOL& usb) {
  constexpr uint16_t kVendor = 0x0627;
  constexpr uint16_t kProduct = 0x0001;
  constexpr uint8_t kHumanInterfaceClass = 3;
  EFI_USB_DEVICE_DESCRIPTOR device = {};
  EFI_USB_INTERFACE_DESCRIPTOR interface = {};
  return !EFI_ERROR(usb.UsbGetDeviceDescriptor(&usb, &device)) &&
         !EFI_ERROR(usb.UsbGetInterfaceDescriptor(&usb, &interface)) &&
         device.IdVendor == kVendor && device.IdProduct == kProduct &&
         interface.InterfaceClass == kHumanInterfaceClass && interface.InterfaceSubClass == 0;
}

EFI_STATUS Supported(EFI_DRIVER_BINDING_PROTOCOL* /*self*/, EFI_HANDLE controller,
                     EFI_DEVICE_PATH_PROTOCOL* /*remaining_path*/) {
  auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(controller);
  const bool wanted = !pointer_cursor.device_present && usb != nullptr && IsTablet(*usb);
  return wanted ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS Detach(EFI_DRIVER_BINDING_PROTOCOL* self, EFI_HANDLE controller, size_t /*child_count*/,
                  EFI_HANDLE* /*children*/) {
  if (auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(controller)) {
    usb->UsbAsyncInterruptTransfer(usb, kReportEndpoint, /*start=*/false, 0, 0, nullptr, nullptr);
  }
  pointer_cursor.device_present = false;
  Listen(listening);  // Lets go of a held button.
  return gBS->CloseProtocol(controller, &EFI_USB_IO_PROTOCOL::kGuid, self->DriverBindingHandle,
                            controller);
}

EFI_STATUS Attach(EFI_DRIVER_BINDING_PROTOCOL* self, EFI_HANDLE controller,
                  EFI_DEVICE_PATH_PROTOCOL* /*remaining_path*/) {
  constexpr size_t kPollingIntervalMs = 4;
  constexpr size_t kPacketSize = 8;
  void* opened = nullptr;
  EFI_STATUS status =
      gBS->OpenProtocol(controller, &EFI_USB_IO_PROTOCOL::kGuid, &opened, self->DriverBindingHandle,
                        controller, EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (EFI_ERROR(status)) return status;
  auto* usb = static_cast<EFI_USB_IO_PROTOCOL*>(opened);
  pointer_cursor.device_present = true;
  status = usb->UsbAsyncInterruptTransfer(usb, kReportEndpoint, /*start=*/true, kPollingIntervalMs,
                                          kPacketSize, OnReport, nullptr);
  if (EFI_ERROR(status)) Detach(self, controller, 0, nullptr);
  return status;
}

constexpr uint32_t kDriverVersion = 0x10;  // The lowest of those for a particular device.
EFI_DRIVER_BINDING_PROTOCOL tablet_driver = {Supported, Attach, Detach, kDriverVersion};

}  // namespace

void InstallPointerCursor() {
  double_click_timer = Event::Create(EVT_TIMER);
  InstallProtocol(&pointer_cursor);

  // The bus offers the driver a tablet that is plugged in later; those present are offered here.
  tablet_driver.ImageHandle = gImageHandle;
  if (EFI_ERROR(InstallProtocol(tablet_driver.DriverBindingHandle, &tablet_driver))) return;
  for (EFI_HANDLE device : LocateHandles<EFI_USB_IO_PROTOCOL>()) {
    if (Supported(&tablet_driver, device, nullptr) == EFI_SUCCESS) {
      Attach(&tablet_driver, device, nullptr);
    }
  }
}

}  // namespace board
