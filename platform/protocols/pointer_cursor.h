// The board's pointing device, as a position on the screen and one event code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

enum class PointerEvent : uint32_t {
  kNone = 0,
  kRight = 1,        // For as long as the right button is held.
  kDoubleClick = 4,  // The alternate event.
  kLeft = 6,         // For as long as the left button is held.
  kWheelUp = 7,      // One step; a kNone comes between two steps.
  kWheelDown = 10,
};

enum class PointerMode : uint32_t {
  kSuspended = 0,  // Buttons and wheel are ignored.
  kActive = 2,
};

struct POINTER_CURSOR_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("C7A7030C-C3D8-45EE-BED9-5D9E76762953");
  static constexpr uint32_t kNormalSpeed = 3;
  using Self = POINTER_CURSOR_PROTOCOL;

  bool device_present;
  // Takes in what the device reported; position and event only change here.
  EFI_STATUS (*Refresh)(Self* self);
  // Sets the area in which the pointer moves, and starts the service.
  EFI_STATUS (*SetBounds)(Self* self, int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Start and Stop bracket the time in which the service listens to the device.
  EFI_STATUS (*Start)(Self* self);
  // Takes away a cursor that the service draws itself, if it draws one.
  EFI_STATUS (*Hide)(Self* self);
  void* reserved5;
  EFI_STATUS (*GetPosition)(Self* self, int32_t* x, int32_t* y, int32_t* z);
  void* reserved7;
  EFI_STATUS (*SetSpeed)(Self* self, uint32_t speed);
  EFI_STATUS (*GetEvent)(Self* self, PointerEvent* event);
  void* reserved10[2];
  EFI_STATUS (*Stop)(Self* self);
  void* reserved13[3];
  EFI_STATUS (*SetMode)(Self* self, PointerMode mode);
  void* reserved17[2];
  // True while the pointer is moved with the left button held.
  bool (*IsDragging)(Self* self);
};

static_assert(offsetof(POINTER_CURSOR_PROTOCOL, Refresh) == 1 * 8);
static_assert(offsetof(POINTER_CURSOR_PROTOCOL, GetPosition) == 6 * 8);
static_assert(offsetof(POINTER_CURSOR_PROTOCOL, GetEvent) == 9 * 8);
static_assert(offsetof(POINTER_CURSOR_PROTOCOL, Stop) == 12 * 8);
static_assert(offsetof(POINTER_CURSOR_PROTOCOL, SetMode) == 16 * 8);
static_assert(offsetof(POINTER_CURSOR_PROTOCOL, IsDragging) == 19 * 8);
