// The board's on-screen keyboard: a panel that draws itself through a display interface and reads
// the pointer through a pointer interface, both of which its user supplies.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/protocols/pointer_cursor.h"
#include "platform/uefi/base.h"
#include "platform/uefi/graphics.h"

enum class OverlayMode : uint32_t {
  kDefault = 0,  // No entry field is being edited.
  kNumeric = 1,
  kText = 3,
};

struct OVERLAY_SERVICE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("96FD60F3-0BC8-4A11-84F1-2EB1CB5BA5A3");
  using Self = OVERLAY_SERVICE_PROTOCOL;

  EFI_STATUS (*Start)(Self* self);
  void* reserved1[2];
  // Show draws the panel with Blt; Hide calls Blt (buffer to video) without a buffer.
  EFI_STATUS (*Show)(Self* self);
  EFI_STATUS (*Hide)(Self* self);
  void* reserved5[2];
  EFI_STATUS (*SetMode)(Self* self, OverlayMode mode);
  EFI_STATUS (*GetSize)(Self* self, uint32_t* width, uint32_t* height);
  // `display` is 0. Mind the order: y comes before x.
  EFI_STATUS (*SetPosition)(Self* self, size_t display, int32_t y, int32_t x);
  EFI_STATUS (*GetPosition)(Self* self, size_t display, int32_t* y, int32_t* x);
  // Null withdraws the pointer. The panel reads the pointer, and types, inside this call.
  EFI_STATUS (*SetPointer)(Self* self, POINTER_CURSOR_PROTOCOL* pointer);
  bool active;
  EFI_STATUS (*Stop)(Self* self);
  // An array of `count` displays; null and 0 withdraw them.
  EFI_STATUS (*SetDisplay)(Self* self, EFI_GRAPHICS_OUTPUT_PROTOCOL* displays, size_t count);
  void* reserved15;
  // Fills the caller's buffer `*pixels` of width x height pixels. Their fourth byte is 255.
  EFI_STATUS (*ReadPixels)(Self* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL** pixels);
};

static_assert(offsetof(OVERLAY_SERVICE_PROTOCOL, Show) == 3 * 8);
static_assert(offsetof(OVERLAY_SERVICE_PROTOCOL, SetMode) == 7 * 8);
static_assert(offsetof(OVERLAY_SERVICE_PROTOCOL, active) == 12 * 8);
static_assert(offsetof(OVERLAY_SERVICE_PROTOCOL, ReadPixels) == 16 * 8);
