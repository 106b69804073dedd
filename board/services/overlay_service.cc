// The overlay service, whose panel is an on-screen keyboard. It types through the keyboard service.

#include "platform/protocols/overlay_service.h"

#include <algorithm>
#include <cstring>

#include "board/services/keyboard_panel.h"
#include "board/services/services.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"

namespace board {
namespace {

using Self = OVERLAY_SERVICE_PROTOCOL;

constexpr int kWidth = KeyboardPanel::kWidth;
constexpr int kHeight = KeyboardPanel::kHeight;
constexpr int kDistanceFromBottom = 48;

// Show sets `active` only if there is a panel, and Stop clears both, so SetPointer can rely on
// `active` alone before it uses the panel.
std::optional<KeyboardPanel> panel;  // Between Start and Stop.
// Set by SetDisplay, which has to come before Start. The object stays the caller's and must
// outlive its use here.
EFI_GRAPHICS_OUTPUT_PROTOCOL* display = nullptr;
int32_t panel_x = 0;
int32_t panel_y = 0;

// No pixels take the panel off the display.
EFI_STATUS Blt(gfx::Pixel* pixels) {
  if (display == nullptr) return EFI_NOT_READY;
  return display->Blt(display, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels),
                      EfiBltBufferToVideo, 0, 0, panel_x, panel_y, kWidth, kHeight, 0);
}

// Callers make sure that there is a panel.
EFI_STATUS Present() {
  gfx::Bitmap picture = panel->Draw();
  return picture ? Blt(picture.pixels().data()) : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS Start(Self* /*self*/) {
  if (display == nullptr) return EFI_NOT_READY;
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& screen = *display->Mode->Info;
  // The casts to int let a small screen give a negative difference, which max turns into 0;
  // unsigned values would wrap. At 1024 by 768 the corner is at (1024 - 566) / 2 = 229 and 768 -
  // 176 - 48 = 544.
  panel_x = std::max(0, (static_cast<int>(screen.HorizontalResolution) - kWidth) / 2);
  panel_y =
      std::max(0, static_cast<int>(screen.VerticalResolution) - kHeight - kDistanceFromBottom);
  panel.emplace();
  return EFI_SUCCESS;
}

// Draws nothing, and Hide does nothing once `active` is false, so Hide has to come first if the
// picture is to go.
EFI_STATUS Stop(Self* self) {
  self->active = false;
  panel.reset();
  return EFI_SUCCESS;
}

EFI_STATUS Show(Self* self) {
  if (!panel) return EFI_NOT_STARTED;
  self->active = true;
  return Present();
}

EFI_STATUS Hide(Self* self) {
  // The panel itself survives, so the next Show brings back the same layout.
  return std::exchange(self->active, false) ? Blt(nullptr) : EFI_SUCCESS;
}

EFI_STATUS SetMode(Self* self, OverlayMode mode) {
  if (!panel) return EFI_NOT_STARTED;
  panel->SetMode(mode);
  // While hidden, only the layout changes; Show draws it later.
  return self->active ? Present() : EFI_SUCCESS;
}

EFI_STATUS GetSize(Self* /*self*/, uint32_t* width, uint32_t* height) {
  *width = kWidth;
  *height = kHeight;
  return EFI_SUCCESS;
}

// Note that y comes before x. Nothing is redrawn, and Hide works at the current position, so move
// the panel while it is hidden. Start overwrites the position.
EFI_STATUS SetPosition(Self* /*self*/, size_t /*display*/, int32_t y, int32_t x) {
  if (x < 0 || y < 0) return EFI_INVALID_PARAMETER;
  panel_x = x;
  panel_y = y;
  return EFI_SUCCESS;
}

EFI_STATUS GetPosition(Self* /*self*/, size_t /*display*/, int32_t* y, int32_t* x) {
  *x = panel_x;
  *y = panel_y;
  return EFI_SUCCESS;
}

EFI_STATUS SetPointer(Self* self, POINTER_CURSOR_PROTOCOL* pointer) {
  if (!self->active) return EFI_SUCCESS;
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  PointerEvent event = PointerEvent::kNone;
  // Without a position and an event the pointer counts as lost, which lets go of the pressed key
  // without typing it.
  if (pointer == nullptr || EFI_ERROR(pointer->GetPosition(pointer, &x, &y, &z)) ||
      EFI_ERROR(pointer->GetEvent(pointer, &event))) {
    panel->LosePointer();
  } else if (const auto key =
                 panel->Track(x - panel_x, y - panel_y, event == PointerEvent::kLeft)) {
    // The keyboard service hands this key out at its next ReadKey, ahead of the real keyboard.
    TypeKey(*key);
  }
  // Most pointer updates leave the look alone, and these cost no drawing.
  return panel->changed() ? Present() : EFI_SUCCESS;
}

EFI_STATUS SetDisplay(Self* /*self*/, EFI_GRAPHICS_OUTPUT_PROTOCOL* displays, size_t count) {
  // Only the first display is used.
  display = count == 0 ? nullptr : displays;
  return EFI_SUCCESS;
}

EFI_STATUS ReadPixels(Self* /*self*/, EFI_GRAPHICS_OUTPUT_BLT_PIXEL** pixels) {
  if (pixels == nullptr || *pixels == nullptr) return EFI_INVALID_PARAMETER;
  if (!panel) return EFI_NOT_STARTED;
  const gfx::Bitmap picture = panel->Draw();
  if (!picture) return EFI_OUT_OF_RESOURCES;
  // The caller provides the buffer, with room for the 566 * 176 = 99616 pixels that GetSize
  // implies.
  std::memcpy(*pixels, picture.pixels().data(), picture.pixels().size_bytes());
  return EFI_SUCCESS;
}

OVERLAY_SERVICE_PROTOCOL overlay_service = {.Start = Start,
                                            .Show = Show,
                                            .Hide = Hide,
                                            .SetMode = SetMode,
                                            .GetSize = GetSize,
                                            .SetPosition = SetPosition,
                                            .GetPosition = GetPosition,
                                            .SetPointer = SetPointer,
                                            .Stop = Stop,
                                            .SetDisplay = SetDisplay,
                                            .ReadPixels = ReadPixels};

}  // namespace

void InstallOverlayService() {
  const std::optional<SetupVariable> setup = ReadBoardVariable<SetupVariable>();
  // Read once, at installation: if the variable is missing or the setting is 0, the protocol is
  // not installed at all.
  if (setup && setup->on_screen_keyboard != 0) InstallProtocol(&overlay_service);
}

}  // namespace board
