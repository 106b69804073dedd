/*
 * Draws a frame around the region of the overlay service and lets the pointer drag it.
 * UpdateOverlayFrame fits the view to the position and size that the service gives, and
 * OnPointerUp sends the new place back. dragging_ links the two: while it is set, updates still
 * refresh the size and the pixels, but leave the position alone.
 */
#include "toolkit/widgets/overlay_frame.h"

#include <algorithm>

#include "platform/pool.h"
#include "toolkit/overlay.h"
#include "toolkit/screen.h"

namespace {

constexpr int kRim = 2;              // At the sides and the bottom.
constexpr int kRegionsPerTitle = 5;  // The title band is a fifth as high as the region.
constexpr gfx::Color kFrameColor = 0xFFF08040;
constexpr gfx::Color kInnerColor = 0xFFEFEFEF;

// Empty when the service gives none.
Buffer ReadRegionPixels(OVERLAY_SERVICE_PROTOCOL* service, size_t width, size_t height) {
  Buffer buffer = Buffer::Allocate(width * height * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL));
  auto* pixels = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(buffer.data());
  if (!buffer || EFI_ERROR(service->ReadPixels(service, &pixels))) return {};
  return buffer;
}

}  // namespace

COverlayFrameControl::COverlayFrameControl(CView* parent)
    : CControl(parent), inner_view_(ContentView()->AddView()) {
  GetView()->SetBackgroundColor(kFrameColor);
  inner_view_->SetBackgroundColor(kInnerColor);
  inner_view_->SetAcceptsPointer(true);
  inner_view_->SetX(kRim);
}

void COverlayFrameControl::UpdateOverlayFrame(std::span<const uint8_t> pixels) {
  OVERLAY_SERVICE_PROTOCOL* service = GetOverlayService();
  int32_t x = 0;
  int32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  // The service takes y before x. The sides are limited here, before they are cast to int below.
  if (service == nullptr || EFI_ERROR(service->GetPosition(service, 0, &y, &x)) ||
      EFI_ERROR(service->GetSize(service, &width, &height)) ||
      std::max(width, height) > gfx::Bitmap::kMaxSide) {
    return;
  }
  // A region 200 high at y 300 gets a title of 40, so the frame starts at 260 and is 242 high. A
  // height of 0 keeps the last title.
  if (height != 0) title_height_ = static_cast<int>(height) / kRegionsPerTitle;
  // The service learns of a move only on release, so its position would pull the frame back during
  // a drag.
  if (!dragging_) GetView()->SetPosition(x - kRim, y - title_height_);
  GetView()->SetSize(static_cast<int>(width) + 2 * kRim,
                     title_height_ + static_cast<int>(height) + kRim);

  const Buffer read = pixels.empty() ? ReadRegionPixels(service, width, height) : Buffer();
  // From here pixels may point into read, which has to outlive the call that sets the image.
  if (pixels.empty()) pixels = read.bytes();
  if (pixels.empty()) return;
  inner_view_->SetImageFromPixels(OVERLAY_SERVICE_PROTOCOL::kGuid, pixels);
  inner_view_->SetShowImage(true);
}

void COverlayFrameControl::OnPointerDown(const PointerInput& input) {
  // A press on the inner view does not move the frame.
  SetMoveEnabled(input.target == GetView());
  CControl::OnPointerDown(input);
  dragging_ = true;
}

void COverlayFrameControl::OnPointerUp(const PointerInput& input) {
  CControl::OnPointerUp(input);
  SetMoveEnabled(false);
  dragging_ = false;
  OVERLAY_SERVICE_PROTOCOL* service = GetOverlayService();
  if (service == nullptr) return;
  MoveOntoScreen();
  // The service is given the place of its own region, not of the frame, and only after the frame
  // is back on the screen.
  service->SetPosition(service, 0, inner_view_->GetScreenY(), inner_view_->GetScreenX());
}

void COverlayFrameControl::MoveOntoScreen() {
  const CScreenElement* screen = GetScreenElement();
  CView* view = GetView();
  // On a screen 800 wide, a frame of 300 at x 600 goes to 500. One of 900 would get -100, which
  // the outer max turns into 0.
  view->SetPosition(std::max(std::min(view->GetX(), screen->width() - view->GetWidth()), 0),
                    std::max(std::min(view->GetY(), screen->height() - view->GetHeight()), 0));
}

void COverlayFrameControl::OnResizedWidth() {
  CControl::OnResizedWidth();
  inner_view_->SetWidth(ContentView()->GetWidth() - 2 * kRim);
}

void COverlayFrameControl::OnResizedHeight() {
  CControl::OnResizedHeight();
  inner_view_->SetY(title_height_);
  inner_view_->SetHeight(ContentView()->GetHeight() - title_height_ - kRim);
}
