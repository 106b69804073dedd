/*
 * Feeds the board's pointer service to the toolkit as samples it can poll, and lets the rest of
 * setup pause the service or give it away. The device object sets the service up and publishes it
 * in a file-wide pointer. The free functions work through that pointer and do nothing while it is
 * null.
 */
#include "app/session/pointer_device.h"

#include "toolkit/elements/pointer_sprite.h"
#include "toolkit/overlay.h"
#include "toolkit/screen.h"

namespace {

// Set last in the constructor and cleared first in the destructor, so the free functions only ever
// see a service that has been set up.
POINTER_CURSOR_PROTOCOL* connected_service = nullptr;

POINTER_SAMPLE::Event SampleEventOf(PointerEvent event) {
  switch (event) {
    case PointerEvent::kLeft:
      return POINTER_SAMPLE::Event::kLeft;
    case PointerEvent::kRight:
      return POINTER_SAMPLE::Event::kRight;
    case PointerEvent::kDoubleClick:
      return POINTER_SAMPLE::Event::kAlternate;
    case PointerEvent::kWheelUp:
      return POINTER_SAMPLE::Event::kWheelUp;
    case PointerEvent::kWheelDown:
      return POINTER_SAMPLE::Event::kWheelDown;
    default:
      return POINTER_SAMPLE::Event::kMove;
  }
}

}  // namespace

CPointerDevice::CPointerDevice(POINTER_CURSOR_PROTOCOL& service, int screen_width,
                               int screen_height)
    : service_(service) {
  service_.SetBounds(&service_, 0, 0, screen_width, screen_height);
  service_.SetSpeed(&service_, POINTER_CURSOR_PROTOCOL::kNormalSpeed);
  service_.SetMode(&service_, PointerMode::kActive);
  // The state at start is the baseline, so outside the overlay an idle pointer yields no sample on
  // the first poll.
  last_ = ReadPosition();
  service_.GetEvent(&service_, &last_.event);
  connected_service = &service_;
}

CPointerDevice::~CPointerDevice() {
  connected_service = nullptr;
  service_.Stop(&service_);
}

CPointerDevice::Report CPointerDevice::ReadPosition() {
  Report report;
  int32_t z = 0;
  service_.Refresh(&service_);
  service_.GetPosition(&service_, &report.x, &report.y, &z);
  return report;
}

std::optional<POINTER_SAMPLE> CPointerDevice::GetState() {
  Report report = ReadPosition();
  // Over the on-screen keyboard, the buttons are the keyboard's.
  if (!IsPointerInOverlay(report.x, report.y)) {
    // Skipped over the overlay: the event then stays kNone, which maps to kMove, and a sample is
    // returned even if nothing has changed.
    service_.GetEvent(&service_, &report.event);
    if (report == last_) return std::nullopt;
  }
  last_ = report;
  return POINTER_SAMPLE{report.x, report.y, SampleEventOf(report.event)};
}

bool IsPointerDragging() {
  return connected_service != nullptr && connected_service->IsDragging(connected_service);
}

void SuspendPointer(bool suspended) {
  if (connected_service == nullptr) return;
  connected_service->SetMode(connected_service,
                             suspended ? PointerMode::kSuspended : PointerMode::kActive);
  GetScreenElement()->pointer_sprite()->GetView()->SetVisible(!suspended);
}

void ReleasePointer() {
  if (connected_service == nullptr) return;
  connected_service->Hide(connected_service);
  connected_service->Stop(connected_service);
}

void ReclaimPointer() {
  if (connected_service == nullptr) return;
  // Only the speed is set again before the start; bounds and mode are not.
  connected_service->SetSpeed(connected_service, POINTER_CURSOR_PROTOCOL::kNormalSpeed);
  connected_service->Start(connected_service);
}
