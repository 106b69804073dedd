#include "core/screen/image_placement.h"

#include <algorithm>

#include "core/post/ui_override.h"
#include "core/screen/consoles.h"
#include "graphics/codec/bmp.h"
#include "graphics/codec/logo.h"

namespace {

// A logo takes at most this share of each side, and its middle is at the golden ratio of the
// height.
constexpr int kLogoBoxPercent = 40;
constexpr int kGoldenRatioPerMille = 382;

constexpr int kFractionBits = 8;
constexpr int kFractionMask = (1 << kFractionBits) - 1;

bool tracking = false;
gfx::IRect logo_bounds;

PixelSize SizeOf(const gfx::Bitmap& image) { return {image.width(), image.height()}; }

bool FitsIn(PixelSize size, PixelSize box) {
  return size.width <= box.width && size.height <= box.height;
}

PixelSize LogoBox(PixelSize screen) {
  return {screen.width * kLogoBoxPercent / 100, screen.height * kLogoBoxPercent / 100};
}

int GoldenRatioTop(int height, PixelSize screen) {
  return screen.height * kGoldenRatioPerMille / 1000 - height / 2;
}

// Other drivers give the offsets. Beyond this range everything is off the screen anyway.
int BoundedOffset(int64_t offset) {
  constexpr int64_t kLimit = 1 << 20;
  return static_cast<int>(std::clamp(offset, -kLimit, kLimit));
}

gfx::IRect PlaceOnScreen(PixelSize size, ImagePlacement placement) {
  const PixelSize screen = GetGraphicsResolution();
  const int left = BoundedOffset(placement.x);
  const int top = BoundedOffset(placement.y);
  const int right = screen.width - size.width - left;
  const int bottom = screen.height - size.height - top;
  const int center = (screen.width - size.width) / 2;
  const int middle = (screen.height - size.height) / 2;
  const auto at = [&](int x, int y) { return gfx::IRect::FromXywh(x, y, size.width, size.height); };

  switch (placement.position) {
    case IMAGE_POSITION::kCenterTop:
      return at(center, top);
    case IMAGE_POSITION::kRightTop:
      return at(right, top);
    case IMAGE_POSITION::kRightCenter:
      return at(right, middle);
    case IMAGE_POSITION::kRightBottom:
      return at(right, bottom);
    case IMAGE_POSITION::kCenterBottom:
      return at(center, bottom);
    case IMAGE_POSITION::kLeftBottom:
      return at(left, bottom);
    case IMAGE_POSITION::kLeftCenter:
      return at(left, middle);
    case IMAGE_POSITION::kCenter:
      return at(center,
                FitsIn(size, LogoBox(screen)) ? GoldenRatioTop(size.height, screen) : middle);
    default:
      return at(left, top);
  }
}

gfx::IRect PlaceInLogoRegion(PixelSize size, ImagePlacement placement) {
  if (placement.position == IMAGE_POSITION::kLeftTop) return LogoRegion;
  if (placement.position == IMAGE_POSITION::kCenter) {
    return LogoRegion.Offset((LogoRegion.width() - size.width) / 2,
                             (LogoRegion.height() - size.height) / 2);
  }
  const gfx::IRect area = PlaceOnScreen(size, placement);
  return gfx::IRect::FromXywh(area.left, area.top, LogoRegion.width(), LogoRegion.height());
}

// As large as the logo box allows at the same aspect ratio; the image itself when memory is
// short. The other side comes from the screen's own size, not from the box's rounded one.
gfx::Bitmap ScaleIntoBox(gfx::Bitmap image, PixelSize screen) {
  const PixelSize box = LogoBox(screen);
  const int64_t width = image.width();
  const int64_t height = image.height();
  PixelSize size = box;
  if (width * box.height >= height * box.width) {
    size.height = static_cast<int>(height * screen.width * kLogoBoxPercent / 100 / width);
  } else {
    size.width = static_cast<int>(width * screen.height * kLogoBoxPercent / 100 / height);
  }
  gfx::Bitmap scaled = gfx::Bitmap::Create(std::max(size.width, 1), std::max(size.height, 1));
  if (!scaled) return image;
  ScaleImageBilinear(image, scaled);
  return scaled;
}

DecodedLogo DecodeImageFile(std::span<const uint8_t> file) {
  return gfx::IsBmpFile(file) ? ConvertBmpToBlt(file) : ConvertJpegToBlt(file);
}

// The two source pixels between which a destination pixel lies, and how far towards the second.
struct Sample {
  int first;
  int second;
  int fraction;
};

Sample SampleAt(int index, int source_size, int destination_size) {
  const int position = index * ((source_size << kFractionBits) / destination_size);
  const int first = position >> kFractionBits;
  return {first, std::min(first + 1, source_size - 1), position & kFractionMask};
}

int Mix(int from, int to, int fraction) { return (from << kFractionBits) + (to - from) * fraction; }

gfx::Pixel Interpolate(const gfx::Bitmap& source, Sample x, Sample y) {
  gfx::Pixel pixel = 0;
  for (const int shift : {0, 8, 16}) {
    const auto channel = [&](int column, int row) {
      return static_cast<int>((source.at(column, row) >> shift) & 0xFF);
    };
    const int upper = Mix(channel(x.first, y.first), channel(x.second, y.first), x.fraction);
    const int lower = Mix(channel(x.first, y.second), channel(x.second, y.second), x.fraction);
    pixel |= static_cast<gfx::Pixel>(Mix(upper, lower, y.fraction) >> (2 * kFractionBits)) << shift;
  }
  return pixel;
}

}  // namespace

LogoTracking::LogoTracking() {
  tracking = true;
  logo_bounds = {};
}

LogoTracking::~LogoTracking() { tracking = false; }

void TrackLogoBounds(const gfx::IRect& area) {
  if (tracking) logo_bounds = logo_bounds.Join(area);
}

gfx::IRect LogoBounds() { return logo_bounds; }

DrawnImage DrawImageAtPosition(std::span<const uint8_t> file, ImagePlacement placement,
                               ModeSwitch mode_switch) {
  LocateGraphicsOutput();
  if (EngineGraphicsOutput == nullptr) return {EFI_UNSUPPORTED};
  auto [status, image] = DecodeImageFile(file);
  if (EFI_ERROR(status)) return {status};

  if (mode_switch == ModeSwitch::kToFitImage && !NativeResolutionLogo &&
      !FitsIn(SizeOf(image), GetGraphicsResolution())) {
    SetClosestGraphicsMode(SizeOf(image));
  }
  const PixelSize screen = GetGraphicsResolution();
  LogoScreenResolution = screen;

  if (tracking && NativeResolutionLogo) {
    image = ScaleIntoBox(std::move(image), screen);
    if (placement.position == IMAGE_POSITION::kCenterTop) {
      placement.y = GoldenRatioTop(image.height(), screen);
    }
    BlitImageAtPosition(image, placement);
  } else if (FitsIn(SizeOf(image), screen)) {
    BlitImageAtPosition(image, placement);
  }
  return {EFI_SUCCESS, SizeOf(image)};
}

void BlitImageAtPosition(const gfx::Bitmap& image, ImagePlacement placement) {
  const gfx::IRect area = PowerOnFlags.keep_logo ? PlaceInLogoRegion(SizeOf(image), placement)
                                                 : PlaceOnScreen(SizeOf(image), placement);
  TrackLogoBounds(WriteScreenPixels(image, area));
}

void ScaleImageBilinear(const gfx::Bitmap& source, gfx::Bitmap& destination) {
  if (!source) return;
  for (int y = 0; y < destination.height(); ++y) {
    const Sample row = SampleAt(y, source.height(), destination.height());
    for (int x = 0; x < destination.width(); ++x) {
      destination.row(y)[x] =
          Interpolate(source, SampleAt(x, source.width(), destination.width()), row);
    }
  }
}
