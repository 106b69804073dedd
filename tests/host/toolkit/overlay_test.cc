// The glue to the on-screen keyboard, against a service that does only what the test makes it do.

#include "toolkit/overlay.h"

#include <gtest/gtest.h>

#include "platform/firmware.h"
#include "tests/host/toolkit/rig.h"

namespace {

constexpr gfx::IRect kRegion = gfx::IRect::FromXywh(100, 200, 60, 50);

using Service = OVERLAY_SERVICE_PROTOCOL;

EFI_GRAPHICS_OUTPUT_PROTOCOL* display;
POINTER_CURSOR_PROTOCOL* pointer;

template <typename Slot, typename Value>
EFI_STATUS Store(Slot& slot, Value value) {
  slot = value;
  return EFI_SUCCESS;
}

Service service = {
    .Start = [](Service*) { return EFI_SUCCESS; },
    .Show = [](Service* self) { return Store(self->active, true); },
    .Hide = [](Service* self) { return Store(self->active, false); },
    .SetMode = [](Service*, OverlayMode) { return EFI_SUCCESS; },
    .GetSize =
        [](Service*, uint32_t* width, uint32_t* height) {
          *width = kRegion.width();
          return Store(*height, kRegion.height());
        },
    .GetPosition =
        [](Service*, size_t, int32_t* y, int32_t* x) {
          *y = kRegion.top;
          return Store(*x, kRegion.left);
        },
    .SetPointer = [](Service*, POINTER_CURSOR_PROTOCOL* given) { return Store(pointer, given); },
    .Stop = [](Service*) { return EFI_SUCCESS; },
    .SetDisplay = [](Service*, EFI_GRAPHICS_OUTPUT_PROTOCOL* given,
                     size_t) { return Store(display, given); },
    .ReadPixels = [](Service*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL**) { return EFI_NOT_READY; },
};

std::vector<uint32_t> Blt(EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, const gfx::IRect& block,
                          uint32_t color) {
  std::vector<uint32_t> pixels(block.width() * block.height(), color);
  display->Blt(display, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels.data()), operation,
               block.left, block.top, block.left, block.top, block.width(), block.height(), 0);
  return pixels;
}

TEST(Overlay, DrawsIntoItsFrameAndNowhereElse) {
  ToolkitRig rig;
  EXPECT_EQ(ToggleOverlay(), EFI_NOT_FOUND);
  InstallProtocol(&service);
  ASSERT_EQ(ToggleOverlay(), EFI_SUCCESS);
  EXPECT_EQ(Blt(EfiBltVideoToBltBuffer, {100, 200, 101, 201}, 7), std::vector<uint32_t>{7});

  Blt(EfiBltBufferToVideo, kRegion, 0x0000FF);
  Blt(EfiBltBufferToVideo, {150, 100, 400, 210}, 0x00FF00);
  rig.Settle();
  EXPECT_EQ(rig.PixelAt(100, 200), 0x0000FFu);
  EXPECT_EQ(rig.PixelAt(159, 209), 0x00FF00u);
  EXPECT_EQ(rig.PixelAt(159, 210), 0x0000FFu);
  EXPECT_EQ(rig.PixelAt(300, 205), 0u);
  EXPECT_EQ(Blt(EfiBltVideoToBltBuffer, {159, 209, 161, 211}, 7),
            (std::vector<uint32_t>{0xFF00FF00, 7, 0xFF0000FF, 7}));

  ToggleOverlay();
  rig.Settle();
  EXPECT_EQ(rig.PixelAt(100, 200), 0u);
  ReleaseOverlayService();
  EXPECT_EQ(display, nullptr);
}

TEST(Overlay, HasThePointerOnlyInsideAndClosesOnlyForWhoeverOpenedIt) {
  ToolkitRig rig;
  InstallProtocol(&service);
  ShowOverlayForEditBox(OverlayMode::kText);
  EXPECT_FALSE(IsPointerInOverlay(100, 220));
  EXPECT_EQ(pointer, nullptr);
  ASSERT_TRUE(IsPointerInOverlay(101, 220));
  PointerEvent event = {};
  rig.Point(101, 220, PointerEvent::kRight);
  EXPECT_EQ(pointer->GetEvent(pointer, &event), EFI_SUCCESS);
  EXPECT_EQ(event, PointerEvent::kRight);
  rig.Point(99, 220, PointerEvent::kRight);
  EXPECT_EQ(pointer->GetEvent(pointer, &event), EFI_NOT_READY);
  HideOverlay();
  EXPECT_EQ(pointer->GetEvent(pointer, &event), EFI_UNSUPPORTED);

  ToggleOverlay();
  ShowOverlayForEditBox(OverlayMode::kText);
  HideOverlay();
  EXPECT_TRUE(IsOverlayActive());
}

TEST(Overlay, IsDraggedByItsTitleAndStaysOnTheScreen) {
  ToolkitRig rig;
  static std::vector<std::pair<int, int>> positions;
  service.SetPosition = [](Service*, size_t, int32_t y, int32_t x) {
    positions.emplace_back(x, y);
    return EFI_SUCCESS;
  };
  InstallProtocol(&service);
  ToggleOverlay();
  rig.Drag(130, 220, 300, 300);  // By the panel itself.
  rig.Drag(130, 195, 5, 295);
  EXPECT_EQ(positions, (std::vector<std::pair<int, int>>{{100, 200}, {2, 300}}));
  EXPECT_FALSE(IsOverlayBusy());
}

}  // namespace
