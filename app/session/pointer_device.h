// The board's pointer service as the toolkit's pointing device, for the length of a run.
#pragma once

#include "platform/protocols/pointer_cursor.h"
#include "toolkit/loop/input_manager.h"

class CPointerDevice final : public PointerSource {
 public:
  CPointerDevice(POINTER_CURSOR_PROTOCOL& service, int screen_width, int screen_height);
  CPointerDevice(const CPointerDevice&) = delete;
  CPointerDevice& operator=(const CPointerDevice&) = delete;
  ~CPointerDevice() override;

  std::optional<POINTER_SAMPLE> GetState() override;

 private:
  struct Report {
    int32_t x = 0;
    int32_t y = 0;
    PointerEvent event = PointerEvent::kNone;

    bool operator==(const Report&) const = default;
  };

  Report ReadPosition();

  POINTER_CURSOR_PROTOCOL& service_;
  Report last_;
};

// These do nothing outside a run.

// Periodic refreshes wait while this holds, so that a drag stays smooth.
bool IsPointerDragging();
// Hides the pointer and ignores its buttons, or brings it back.
void SuspendPointer(bool suspended);
// Leaves the device to whatever is booted, and takes it back.
void ReleasePointer();
void ReclaimPointer();
