#include "core/post/quiet_logo.h"

#include <optional>
#include <utility>

#include "core/passwords.h"
#include "core/post/post_services.h"
#include "core/post/ui_override.h"
#include "core/screen/boot_logo_table.h"
#include "core/screen/consoles.h"
#include "core/screen/image_placement.h"
#include "graphics/codec/bmp.h"
#include "graphics/codec/logo.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"
#include "platform/protocols/oem_badging.h"
#include "platform/protocols/oem_logo.h"

namespace {

constexpr EFI_GUID kLogoFile = Guid("7BB28B99-61BB-11D5-9A5D-0090273FC14D");

constexpr char16_t kPrompt[] = u"Please press DEL or F2 to enter UEFI BIOS setting";
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kPromptGrey{0x98, 0x98, 0x98, 0};
constexpr int64_t kPromptBottomMargin = 60;

constexpr PixelSize kLargeScreen{3840, 2160};
constexpr PixelSize kFallbackResolution{1024, 768};

bool WantsNativeResolution() {
  const std::optional<PASSWORD_RECORD> record = ReadBoardVariable<PASSWORD_RECORD>();
  return record && record->quiet_boot == QuietBoot::kNativeResolutionLogo;
}

// The size in the first detailed timing descriptor, if the display calls it its preferred one.
std::optional<PixelSize> ReadNativeSize(const EFI_EDID_ACTIVE_PROTOCOL& display) {
  constexpr size_t kBlockSize = 128;
  constexpr size_t kFeatures = 24;
  constexpr uint8_t kPreferredTiming = 0x02;
  constexpr size_t kWidthLow = 56, kWidthHigh = 58, kHeightLow = 59, kHeightHigh = 61;

  const uint8_t* edid = display.Edid;
  if (edid == nullptr || display.SizeOfEdid < kBlockSize || !(edid[kFeatures] & kPreferredTiming)) {
    return std::nullopt;
  }
  const PixelSize size{edid[kWidthLow] | (edid[kWidthHigh] >> 4) << 8,
                       edid[kHeightLow] | (edid[kHeightHigh] >> 4) << 8};
  return size.width != 0 && size.height != 0 ? std::optional(size) : std::nullopt;
}

std::optional<uint32_t> ChooseMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& output,
                                   std::optional<PixelSize> native) {
  std::optional<uint32_t> exact, same_ratio, fallback;
  for (uint32_t mode = 0; mode < output.Mode->MaxMode; ++mode) {
    const std::optional<PixelSize> size = QueryGraphicsMode(output, mode);
    if (!size) continue;
    if (size == native) exact = mode;
    if (native && native->width * size->height == native->height * size->width) same_ratio = mode;
    if (size == kFallbackResolution) fallback = mode;
  }
  return exact ? exact : same_ratio ? same_ratio : fallback;
}

// Draws the images that make up the logo, and remembers whether any of them failed.
class LogoComposer {
 public:
  void DrawPlatformLogo() {
    Buffer file = ReadFvFileSection(kLogoFile);
    if (!file) return;
    NativeResolutionLogo = WantsNativeResolution();
    if (NativeResolutionLogo) SetNativeResolutionFromEdid();
    Draw(std::move(file),
         {NativeResolutionLogo ? IMAGE_POSITION::kCenterTop : IMAGE_POSITION::kCenter});
  }

  void DrawBadges(OEM_BADGING_PROTOCOL& badging) {
    uint32_t instance = 0;
    uint32_t format = 0;
    uint8_t* data = nullptr;
    size_t size = 0;
    ImagePlacement at;
    while (!EFI_ERROR(
        badging.GetImage(&badging, &instance, &format, &data, &size, &at.position, &at.x, &at.y))) {
      Draw(Buffer::Adopt(data, size), at);
    }
  }

  bool complete() const { return complete_; }

 private:
  void Draw(Buffer file, ImagePlacement placement) {
    // A mode switch would wipe the images drawn so far.
    const ModeSwitch mode_switch = std::exchange(mode_switch_, ModeSwitch::kNever);
    complete_ &= !EFI_ERROR(DrawImageAtPosition(file.bytes(), placement, mode_switch).status);
    if (PowerOnFlags.keep_logo) file.Release();
  }

  LogoTracking tracking_;
  ModeSwitch mode_switch_ = ModeSwitch::kToFitImage;
  bool complete_ = true;
};

bool DrawLogoImages() {
  LogoComposer composer;
  composer.DrawPlatformLogo();
  for (EFI_HANDLE handle : LocateHandles<OEM_BADGING_PROTOCOL>()) {
    if (auto* badging = HandleProtocol<OEM_BADGING_PROTOCOL>(handle)) composer.DrawBadges(*badging);
  }
  return composer.complete();
}

void PublishLogo() {
  if (Buffer bmp = CaptureScreenToBmp()) {
    PublishBootLogoTable(std::move(bmp), LogoBounds().left, LogoBounds().top,
                         PowerOnFlags.keep_logo);
  }
}

// The protocol gives no size: the header's is all there is.
ByteSpan BmpFileAt(const uint8_t* image) {
  if (image == nullptr || !gfx::IsBmpFile({image, sizeof(gfx::BmpHeader::signature)})) return {};
  return {image, ByteReader({image, sizeof(gfx::BmpHeader)}).Read<gfx::BmpHeader>().file_size};
}

}  // namespace

void DrawQuietBootLogo() {
  if (DrawLogoImages()) {
    if (NativeResolutionLogo) PublishLogo();
    if (!IsLargeScreen()) DrawPromptLine(kPrompt);
  }
  if (EngineGraphicsOutput != nullptr) LogoScreenResolution = GetGraphicsResolution();
}

bool IsLargeScreen() {
  const PixelSize screen = GetGraphicsResolution();
  return screen.width >= kLargeScreen.width || screen.height >= kLargeScreen.height;
}

void DrawLargeScreenPrompt() {
  if (!IsLargeScreen()) return;
  Buffer file = ReadFvFileSection(kLargeScreenPromptFile);
  DrawPromptImage(file.bytes());
  if (PowerOnFlags.keep_logo) file.Release();
}

void DrawPromptImage(std::span<const uint8_t> file) {
  NativeResolutionLogo = false;
  const LogoTracking tracking;
  DrawImageAtPosition(file, {IMAGE_POSITION::kCenterBottom}, ModeSwitch::kToFitImage);
}

void DrawPromptLine(const char16_t* text) {
  PostDrawGraphicText(text, 0, kPromptBottomMargin, IMAGE_POSITION::kCenterBottom, kPromptGrey, {});
}

void SetNativeResolutionFromEdid() {
  const std::vector<EFI_HANDLE> displays = LocateDisplays();
  if (displays.empty()) return;

  std::optional<PixelSize> native;
  if (const auto* edid = HandleProtocol<EFI_EDID_ACTIVE_PROTOCOL>(displays.front())) {
    if (!WantsNativeResolution()) {
      ClearGraphicsScreen();
      return;
    }
    native = ReadNativeSize(*edid);
  }
  auto* output = HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(displays.front());
  if (const std::optional<uint32_t> mode = ChooseMode(*output, native)) {
    output->SetMode(output, *mode);
    ClearGraphicsScreen();
  }
}

EFI_STATUS DrawOemBadgeLogo(const BOOT_FLOW_ENTRY& /*row*/) {
  auto* oem = LocateProtocol<OEM_LOGO_PROTOCOL>();
  if (oem == nullptr) return EFI_NOT_FOUND;
  ImagePlacement at{IMAGE_POSITION::kCustom};
  const uint8_t* image = nullptr;
  if (const EFI_STATUS status = oem->GetImage(oem, &at.x, &at.y, &image); EFI_ERROR(status)) {
    return status;
  }
  BlitImageAtPosition(ConvertBmpToBlt(BmpFileAt(image)).image, at);
  return oem->Done(oem);
}
