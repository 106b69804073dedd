// Draws image files at a position code and keeps track of the area that the logo images cover.
#pragma once

#include <cstdint>
#include <span>

#include "core/screen/graphics_screen.h"
#include "platform/protocols/post_services.h"

struct ImagePlacement {
  IMAGE_POSITION position = IMAGE_POSITION::kLeftTop;
  int64_t x = 0;
  int64_t y = 0;
};

// The logo is drawn at the panel's own resolution: scaled to the screen, without a mode switch.
inline bool NativeResolutionLogo = true;
// The resolution at which the logo was drawn; the screen returns to it when a boot fails.
inline PixelSize LogoScreenResolution;

// Where images go while a POST UI override keeps the logo. Empty unless board code sets it.
inline gfx::IRect LogoRegion;

// While one exists, the images drawn count as part of the logo.
class LogoTracking {
 public:
  LogoTracking();
  LogoTracking(const LogoTracking&) = delete;
  LogoTracking& operator=(const LogoTracking&) = delete;
  ~LogoTracking();
};
// Adds an area to the logo, if it is being tracked.
void TrackLogoBounds(const gfx::IRect& area);
// What the images of the latest tracking cover together.
gfx::IRect LogoBounds();

enum class ModeSwitch { kNever, kToFitImage };

struct DrawnImage {
  EFI_STATUS status = EFI_UNSUPPORTED;
  PixelSize size = {};
};
// Decodes and draws a BMP or JPEG file. An image too large for the screen is left out, which is no
// error.
DrawnImage DrawImageAtPosition(std::span<const uint8_t> file, ImagePlacement placement,
                               ModeSwitch mode_switch);

// Draws what falls on the screen.
void BlitImageAtPosition(const gfx::Bitmap& image, ImagePlacement placement);

// Fills the destination, whatever its size, with the source.
void ScaleImageBilinear(const gfx::Bitmap& source, gfx::Bitmap& destination);
