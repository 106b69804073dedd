#include "toolkit/overlay.h"

#include <algorithm>
#include <cstring>

#include "platform/firmware.h"
#include "toolkit/render/screen_buffer.h"
#include "toolkit/screen.h"
#include "toolkit/widgets/overlay_frame.h"

namespace {

struct Overlay {
  OVERLAY_SERVICE_PROTOCOL* service = nullptr;
  POINTER_CURSOR_PROTOCOL* real_pointer = nullptr;
  EFI_GRAPHICS_OUTPUT_PROTOCOL substitute_display = {};
  POINTER_CURSOR_PROTOCOL filtered_pointer = {};
  Weak<COverlayFrameControl> frame;
  // An edit box closes only a panel that it opened itself.
  bool shown_by_toggle = false;
  bool shown_by_edit_box = false;
} overlay;

// Keeps sums of the service's numbers from overflowing.
int Coordinate(size_t value) {
  return static_cast<int>(std::min<size_t>(value, gfx::Bitmap::kMaxSide));
}

gfx::IRect PanelRegion() {
  int32_t x = 0;
  int32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  overlay.service->GetPosition(overlay.service, 0, &y, &x);
  overlay.service->GetSize(overlay.service, &width, &height);
  return gfx::IRect::FromXywh(x, y, Coordinate(width), Coordinate(height));
}

// The border belongs to the frame.
bool IsInsidePanel(int x, int y) {
  const gfx::IRect region = PanelRegion();
  return x > region.left && x < region.right && y > region.top && y < region.bottom &&
         !IsOverlayBusy();
}

// The pointer, as the service sees it.

EFI_STATUS OverlayPointerPosition(POINTER_CURSOR_PROTOCOL*, int32_t* x, int32_t* y, int32_t* z) {
  if (overlay.service == nullptr) return EFI_SUCCESS;
  if (!overlay.service->active) return EFI_UNSUPPORTED;
  overlay.real_pointer->GetPosition(overlay.real_pointer, x, y, z);
  if (IsInsidePanel(*x, *y)) return EFI_SUCCESS;
  *x = *y = *z = 0;
  return EFI_NOT_READY;
}

EFI_STATUS OverlayPointerEvent(POINTER_CURSOR_PROTOCOL* self, PointerEvent* event) {
  *event = PointerEvent::kNone;
  if (overlay.service == nullptr) return EFI_SUCCESS;
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  const EFI_STATUS status = OverlayPointerPosition(self, &x, &y, &z);
  if (!EFI_ERROR(status)) overlay.real_pointer->GetEvent(overlay.real_pointer, event);
  return status;
}

// The display, as the service sees it.

// Calls copy(row of the panel's image, its first column, index in the packed block, bytes) for each
// row of the block, as far as it lies in the image. `block` is in the image's coordinates.
template <typename Copy>
void ForEachRow(const gfx::IRect& block, const gfx::IRect& image, Copy copy) {
  const gfx::IRect common = block.Intersect(image);
  for (int y = common.top; y < common.bottom; ++y) {
    const ptrdiff_t index = ptrdiff_t{y - block.top} * block.width() + (common.left - block.left);
    copy(y, common.left, index, common.width() * sizeof(gfx::Pixel));
  }
}

void ReadPanel(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, const gfx::IRect& block,
               const gfx::IRect& panel) {
  const gfx::Bitmap* image = overlay.frame->GetContentView()->GetImage();
  if (image == nullptr) return;
  ForEachRow(block, image->bounds().Intersect(panel),
             [&](int y, int x, ptrdiff_t index, size_t bytes) {
               std::memcpy(buffer + index, image->row(y) + x, bytes);
             });
}

void WritePanel(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, const gfx::IRect& block,
                const gfx::IRect& panel) {
  gfx::Bitmap pixels = gfx::Bitmap::Create(panel.width(), panel.height());
  if (!pixels) return;
  const gfx::Bitmap* image = overlay.frame->GetContentView()->GetImage();
  if (block != panel && image != nullptr && image->bounds() == panel) {
    std::copy(image->pixels().begin(), image->pixels().end(), pixels.pixels().begin());
  }
  ForEachRow(block, panel, [&](int y, int x, ptrdiff_t index, size_t bytes) {
    std::memcpy(pixels.row(y) + x, buffer + index, bytes);
  });
  overlay.frame->UpdateOverlayFrame(
      {reinterpret_cast<const uint8_t*>(pixels.row(0)), pixels.pixels().size_bytes()});
}

// The service's buffers are packed, and the block always starts at their first pixel.
EFI_STATUS OverlayBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                      EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t source_x, size_t source_y,
                      size_t destination_x, size_t destination_y, size_t width, size_t height,
                      size_t /*row_bytes*/) {
  if (overlay.service == nullptr || !overlay.frame) return EFI_NOT_FOUND;
  const gfx::IRect region = PanelRegion();
  const gfx::IRect panel = region.Offset(-region.left, -region.top);
  const auto block_at = [&](size_t x, size_t y) {
    return gfx::IRect::FromXywh(Coordinate(x) - region.left, Coordinate(y) - region.top,
                                Coordinate(width), Coordinate(height));
  };
  if (operation == EfiBltVideoToBltBuffer && buffer != nullptr) {
    ReadPanel(buffer, block_at(source_x, source_y), panel);
  } else if (operation == EfiBltBufferToVideo) {
    overlay.frame->GetView()->SetVisible(buffer != nullptr);
    if (buffer != nullptr) WritePanel(buffer, block_at(destination_x, destination_y), panel);
  }
  return EFI_SUCCESS;
}

EFI_STATUS OverlayQueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode, size_t* info_size,
                            EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* display = GetScreenBuffer().display();
  return display->QueryMode(display, mode, info_size, info);
}

EFI_STATUS OverlaySetMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* display = GetScreenBuffer().display();
  return display->SetMode(display, mode);
}

void ShowOverlay() {
  overlay.service->Show(overlay.service);
  overlay.frame->GetView()->SetVisible(true);
  overlay.frame->UpdateOverlayFrame();
}

void HidePanel() {
  overlay.service->Hide(overlay.service);
  if (!overlay.frame) return;
  overlay.frame->GetView()->SetVisible(false);
  overlay.frame->GetView()->SendToBack();
}

EFI_STATUS StartService() {
  auto* service = LocateProtocol<OVERLAY_SERVICE_PROTOCOL>();
  overlay.real_pointer = LocateProtocol<POINTER_CURSOR_PROTOCOL>();
  if (service == nullptr || overlay.real_pointer == nullptr) return EFI_NOT_FOUND;

  overlay.service = service;
  overlay.substitute_display = {OverlayQueryMode, OverlaySetMode, OverlayBlt,
                                GetScreenBuffer().display()->Mode};
  overlay.filtered_pointer = *overlay.real_pointer;
  overlay.filtered_pointer.GetPosition = OverlayPointerPosition;
  overlay.filtered_pointer.GetEvent = OverlayPointerEvent;
  service->SetPointer(service, &overlay.filtered_pointer);
  service->SetDisplay(service, &overlay.substitute_display, 1);
  service->Start(service);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ConnectOverlayService() {
  const CScreenElement* screen = GetScreenElement();
  if (screen == nullptr) return EFI_NOT_FOUND;
  if (overlay.service == nullptr) {
    if (const EFI_STATUS status = StartService(); EFI_ERROR(status)) return status;
  }
  if (!overlay.frame) {
    overlay.frame = screen->page_layer()->Add<COverlayFrameControl>();
    overlay.frame->GetView()->SetVisible(false);
  }
  return EFI_SUCCESS;
}

void ReleaseOverlayService() {
  if (OVERLAY_SERVICE_PROTOCOL* service = overlay.service) {
    service->Hide(service);
    service->Stop(service);
    service->SetDisplay(service, nullptr, 0);
  }
  if (overlay.frame) overlay.frame->GetView()->RemoveFromParent();
  overlay = {};
}

OVERLAY_SERVICE_PROTOCOL* GetOverlayService() { return overlay.service; }

bool IsOverlayActive() { return overlay.service != nullptr && overlay.service->active; }

bool IsOverlayBusy() { return overlay.frame && overlay.frame->Dragging(); }

void BringOverlayToFront() {
  if (overlay.frame) overlay.frame->GetView()->BringToFront();
}

EFI_STATUS ToggleOverlay() {
  if (const EFI_STATUS status = ConnectOverlayService(); EFI_ERROR(status)) return status;
  overlay.shown_by_toggle = !IsOverlayActive();
  overlay.shown_by_edit_box = false;
  if (overlay.shown_by_toggle) {
    ShowOverlay();
    BringOverlayToFront();
  } else {
    HidePanel();
  }
  return EFI_SUCCESS;
}

void ShowOverlayForEditBox(OverlayMode mode) {
  if (EFI_ERROR(ConnectOverlayService())) return;
  overlay.service->SetMode(overlay.service, mode);
  overlay.shown_by_edit_box = !overlay.shown_by_toggle;
  if (!IsOverlayActive()) ShowOverlay();
  BringOverlayToFront();
}

void HideOverlay() {
  if (overlay.service == nullptr) return;
  if (std::exchange(overlay.shown_by_edit_box, false)) HidePanel();
  overlay.service->SetMode(overlay.service, OverlayMode::kDefault);
}

bool IsPointerInOverlay(int x, int y) {
  if (overlay.service == nullptr) return false;
  const bool inside = overlay.service->active && IsInsidePanel(x, y);
  overlay.service->SetPointer(overlay.service, inside ? &overlay.filtered_pointer : nullptr);
  return inside;
}
