#include "core/post/post_screen.h"

#include <gmock/gmock.h>

#include <numeric>

#include "core/post/post_services.h"
#include "core/post/quiet_logo.h"
#include "core/screen/boot_logo_table.h"
#include "core/screen/consoles.h"
#include "core/screen/image_placement.h"
#include "engine/post/boot_flow_table.h"
#include "graphics/codec/logo.h"
#include "platform/format.h"
#include "platform/protocols/oem_badging.h"
#include "platform/protocols/oem_logo.h"
#include "platform/protocols/post_ui_override.h"
#include "platform/uefi/acpi.h"
#include "tests/host/engine/post/power_on.h"

namespace {

using namespace power_on;
using gfx::IRect;
using testing::StartsWith;

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kPromptGrey = 0x989898;
constexpr uint32_t kSilver = 0xC0C0C0;

// As "x,y widthxheight", around every pixel of the colour.
std::string BoundsOf(uint32_t color) {
  IRect bounds;
  const sim::Display& display = sim::display();
  for (size_t y = 0; y < display.height; ++y) {
    for (size_t x = 0; x < display.width; ++x) {
      if (display.At(x, y) == color) bounds = bounds.Join(IRect::FromXywh(x, y, 1, 1));
    }
  }
  if (bounds.empty()) return "nowhere";
  return Format("%d,%d %dx%d", bounds.left, bounds.top, bounds.width(), bounds.height());
}

// The one table that is installed, if any.
std::optional<BootLogoTable> acpi_table;

void InstallAcpi() {
  static EFI_ACPI_TABLE_PROTOCOL acpi = {
      [](auto*, const void* table, size_t size, size_t* key) {
        const ByteSpan bytes(static_cast<const uint8_t*>(table), size);
        EXPECT_EQ(std::accumulate(bytes.begin(), bytes.end(), 0) % 256, 0);
        EXPECT_FALSE(acpi_table);
        acpi_table = ByteReader(bytes).Read<BootLogoTable>();
        *key = 1;
        return EFI_SUCCESS;
      },
      [](auto*, size_t) {
        acpi_table.reset();
        return EFI_SUCCESS;
      }};
  InstallProtocol(&acpi);
}

void InstallEdid(uint32_t width, uint32_t height) {
  static uint8_t block[128];
  static EFI_EDID_ACTIVE_PROTOCOL edid = {sizeof block, block};
  block[24] = 0x02;
  block[56] = width & 0xFF;
  block[58] = width >> 8 << 4;
  block[59] = height & 0xFF;
  block[61] = height >> 8 << 4;
  if (!HandleProtocol<EFI_EDID_ACTIVE_PROTOCOL>(sim::display().handle)) {
    InstallProtocol(sim::display().handle, &edid);
  }
}

TEST(ImagePlacement, PutsImagesAtTheirPositionAndCutsThemToTheScreen) {
  using enum IMAGE_POSITION;
  sim::InstallDisplay({{200, 100}});
  const std::pair<ImagePlacement, std::string> cases[] = {
      {{kLeftTop, 3, 4}, "3,4 20x10"},
      {{kCenterTop, 3, 4}, "90,4 20x10"},
      {{kRightTop, 3, 4}, "177,4 20x10"},
      {{kRightCenter, 3, 4}, "177,45 20x10"},
      {{kRightBottom, 3, 4}, "177,86 20x10"},
      {{kCenterBottom, 3, 4}, "90,86 20x10"},
      {{kLeftBottom, 3, 4}, "3,86 20x10"},
      {{kLeftCenter, 3, 4}, "3,45 20x10"},
      {{kCenter, 3, 4}, "90,33 20x10"},
      {{kCustom, -15, -4}, "0,0 5x6"},
      {{kCustom, 190, 95}, "190,95 10x5"},
      {{kCustom, -20, 0}, "nowhere"},
      {{kRightTop, INT64_MIN, INT64_MAX}, "nowhere"},
  };
  for (const auto& [placement, expected] : cases) {
    ClearGraphicsScreen();
    const DrawnImage drawn =
        DrawImageAtPosition(SolidBmp(20, 10, kRed), placement, ModeSwitch::kNever);
    EXPECT_EQ(drawn.status, EFI_SUCCESS);
    EXPECT_EQ(BoundsOf(kRed), expected);
  }
}

TEST(ImagePlacement, DrawsAnOversizedImageOnlyAfterAModeSwitch) {
  sim::InstallDisplay({{64, 48}, {128, 102}, {102, 76}, {80, 60}});
  NativeResolutionLogo = false;
  const std::vector<uint8_t> image = SolidBmp(100, 70, kRed);
  EXPECT_EQ(DrawImageAtPosition(image, {}, ModeSwitch::kNever).status, EFI_SUCCESS);
  EXPECT_EQ(BoundsOf(kRed), "nowhere");
  DrawImageAtPosition(image, {IMAGE_POSITION::kCenter}, ModeSwitch::kToFitImage);
  EXPECT_EQ(BoundsOf(kRed), "1,3 100x70");
}

TEST(ImagePlacement, ScalingInterpolatesAndRepeatsTheEdge) {
  gfx::Bitmap source = gfx::Bitmap::Create(2, 1);
  source.row(0)[1] = 0xC86400;
  gfx::Bitmap scaled = gfx::Bitmap::Create(4, 1);
  ScaleImageBilinear(source, scaled);
  EXPECT_THAT(std::vector(scaled.pixels().begin(), scaled.pixels().end()),
              testing::ElementsAre(0, 0x643200, 0xC86400, 0xC86400));
}

struct NativeLogoCase {
  const char* what;
  uint32_t logo_width;
  uint32_t logo_height;
  bool edid;
  const char* logo;
  const char* prompt;
};
class NativeLogo : public testing::TestWithParam<NativeLogoCase> {};

// The table gives the operating system the logo as it is on the screen.
TEST_P(NativeLogo, IsScaledIntoTheScreenAndPublishedAsDrawn) {
  const NativeLogoCase& logo = GetParam();
  PutRecord(QuietBoot::kNativeResolutionLogo);
  InstallBoard().Add(kLogoFile, SolidBmp(logo.logo_width, logo.logo_height, kRed));
  InstallConsoles({{1024, 768}, {1920, 1080}, {1280, 720}});
  if (logo.edid) InstallEdid(1920, 1080);
  InstallAcpi();
  LoadDriver();

  EXPECT_EQ(BoundsOf(kRed), logo.logo);
  EXPECT_EQ(BoundsOf(kPromptGrey), logo.prompt);
  ASSERT_TRUE(acpi_table);
  const auto* bmp = reinterpret_cast<const uint8_t*>(acpi_table->image_address);
  const gfx::Bitmap image = ConvertBmpToBlt({bmp, LoadUnsigned({bmp + 2, 4})}).image;
  EXPECT_EQ(Format("%d,%d %dx%d", +acpi_table->image_x, +acpi_table->image_y, image.width(),
                   image.height()),
            logo.logo);
  EXPECT_TRUE(
      std::ranges::all_of(image.pixels(), [](uint32_t p) { return (p & 0xFFFFFF) == kRed; }));

  InvalidateBootLogoTable();
  InvalidateBootLogoTable();
  EXPECT_TRUE(acpi_table);
  RemoveBootLogoTable();
  EXPECT_FALSE(acpi_table);
}

// The box is 40% of each side. Its height limits the first logo; the second fills its width
// (409.6 pixels), and its height is as much of that scale as whole pixels hold.
INSTANTIATE_TEST_SUITE_P(Screens, NativeLogo,
                         testing::Values(NativeLogoCase{"Native", 301, 200, true, "635,196 650x432",
                                                        "764,1001 392x19"},
                                         NativeLogoCase{"WithoutEdid", 300, 200, false,
                                                        "307,157 409x273", "316,689 392x19"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(QuietLogo, WithoutALogoThereIsAPromptButNoTable) {
  InstallBoard();
  InstallConsoles();
  InstallAcpi();
  LoadDriver();
  EXPECT_NE(BoundsOf(kPromptGrey), "nowhere");
  EXPECT_FALSE(acpi_table);
}

// Only the passwords need the record's exact size: a longer record still holds the quiet-boot
// byte.
struct QuietBootCase {
  size_t record_size;
  uint8_t quiet_boot;
  ENGINE_STATE state;
};
class QuietBootByte : public testing::TestWithParam<QuietBootCase> {};

TEST_P(QuietBootByte, IsTakenFromAnyRecordThatHoldsIt) {
  std::vector<uint8_t> record(GetParam().record_size);
  record[offsetof(PASSWORD_RECORD, quiet_boot)] = GetParam().quiet_boot;
  sim::PutVariable(PASSWORD_RECORD::kName, PASSWORD_RECORD::kGuid, record, kStoredBootOnly);
  InstallBoard();  // It leaves a record that is there as it is.
  InstallConsoles();
  LoadDriver();
  EXPECT_EQ(EngineState, GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Sizes, QuietBootByte,
                         testing::Values(QuietBootCase{81, 0, ENGINE_STATE::kTextScreen},
                                         QuietBootCase{96, 1, ENGINE_STATE::kQuietLogo},
                                         QuietBootCase{96, 0, ENGINE_STATE::kTextScreen}));

TEST(QuietLogo, ALargeScreenGetsTheImagePromptAndBadgesAreDrawn) {
  static OEM_BADGING_PROTOCOL badging = {[](auto*, uint32_t* instance, uint32_t*, uint8_t** data,
                                            size_t* size, IMAGE_POSITION* position, int64_t* x,
                                            int64_t* y) {
    if (*instance == 2) return EFI_NOT_FOUND;
    Buffer file = Buffer::CopyOf(SolidBmp(10, 10, kRed));
    *size = file.size();
    *data = file.Release();
    *position = IMAGE_POSITION::kRightTop;
    *x = *y = 20 * ++*instance;
    return EFI_SUCCESS;
  }};
  InstallProtocol(&badging);
  sim::FirmwareVolume& volume = InstallBoard();
  volume.Add(kLogoFile, SolidBmp(4, 4, 0x0000FF));
  volume.Add(kLargeScreenPromptFile, SolidBmp(100, 20, kGreen));
  InstallConsoles({{3840, 200}});
  LoadDriver();
  EXPECT_EQ(BoundsOf(kRed), "3790,20 30x30");
  EXPECT_EQ(BoundsOf(kGreen), "1870,180 100x20");
  EXPECT_EQ(BoundsOf(kPromptGrey), "nowhere");
}

TEST(QuietLogo, TheOemImageIsDrawnWhereItsProtocolSays) {
  static const std::vector<uint8_t> file = SolidBmp(8, 6, kGreen);
  static OEM_LOGO_PROTOCOL oem = {[](auto*) { return EFI_WARN_UNKNOWN_GLYPH; },
                                  [](auto*, int64_t* x, int64_t* y, const uint8_t** image) {
                                    *x = *y = 30;
                                    *image = file.data();
                                    return EFI_SUCCESS;
                                  }};
  InstallProtocol(&oem);
  sim::InstallDisplay();
  LocateGraphicsOutput();
  EXPECT_EQ(DrawOemBadgeLogo({}), EFI_WARN_UNKNOWN_GLYPH);
  EXPECT_EQ(BoundsOf(kGreen), "30,30 8x6");
}

TEST(NativeResolution, PrefersTheExactSizeThenTheRatioThen1024x768) {
  sim::InstallDisplay({{640, 480}, {1024, 768}, {1600, 900}, {1280, 720}});
  const auto width_after_switch = [] {
    sim::display().output->SetMode(sim::display().output, 0);
    SetNativeResolutionFromEdid();
    return sim::display().width;
  };
  EXPECT_EQ(width_after_switch(), 1024u);
  InstallEdid(1600, 900);
  EXPECT_EQ(width_after_switch(), 640u);

  PutRecord(QuietBoot::kNativeResolutionLogo);
  EXPECT_EQ(width_after_switch(), 1600u);
  InstallEdid(1920, 1080);
  EXPECT_EQ(width_after_switch(), 1280u);
  InstallEdid(2560, 1080);
  EXPECT_EQ(width_after_switch(), 1024u);
  InstallEdid(1600, 900);
  *HandleProtocol<EFI_EDID_ACTIVE_PROTOCOL>(sim::display().handle) = {0, nullptr};
  EXPECT_EQ(width_after_switch(), 1024u);
}

class PostScreen : public testing::Test {
 protected:
  void SetUp() override {
    InstallBoard().Add(kSmallLogoFile, SolidBmp(50, 39, kGreen));
    InstallConsoles();
    LoadDriver();
  }
};

TEST_F(PostScreen, MessagesWaitBehindTheLogoAndThenAppearBelowTheSmallOne) {
  PostShowMessage(u"first");
  PostShowMessageWithMode(u"ab", MessageMode::kContinueAtCursor);
  EXPECT_FALSE(sim::console().Shows("first"));

  sim::keyboard().Type(u"\t");
  sim::AdvanceTime(500'000);
  PostShowMessageWithMode(u"cd\r\n", MessageMode::kContinueAtCursor);
  PostShowMessage(u"12345\rXY\nlast");
  EXPECT_THAT(sim::console().Text(), StartsWith("\n\n\nfirst\nabcd\nXY345\nlast\n\n"));
  EXPECT_EQ(BoundsOf(kGreen), "112,89 50x39");
  EXPECT_EQ(BoundsOf(kPromptGrey), "nowhere");

  DrawPostTextLogo();
  EXPECT_TRUE(sim::console().Shows("first"));
}

TEST_F(PostScreen, MessagesWrapScrollAndStayOnTheScreen) {
  ASSERT_EQ(PostLeaveQuietLogo(), EFI_SUCCESS);
  PostShowMessage((std::u16string(80, u'a') + u"bc").c_str());
  EXPECT_TRUE(sim::console().Shows("aaa\nbc\n"));
  for (int i = 0; i < 30; ++i) PostShowMessage(Format(u"line %d", i).c_str());
  EXPECT_THAT(sim::console().Text(), StartsWith("\n\n\nline 8\n"));
  EXPECT_EQ(sim::console().At(6, 24).character, u'9');

  ASSERT_EQ(PostSetCursor(99, 30), EFI_SUCCESS);
  PostShowMessageWithMode(std::u16string(5000, u'x').c_str(), MessageMode::kContinueAtCursor);
  PostShowMessage(std::u16string(5000, u'\n').c_str());
  EXPECT_THAT(sim::console().Text(), StartsWith("\n\n\n"));
}

TEST_F(PostScreen, RefusesBadArgumentsAndMessagesDuringSetup) {
  EXPECT_EQ(PostShowMessage(nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(PostDrawGraphicText(nullptr, 0, 0, {}, {}, {}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(PostGetTextAttribute(nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(PostProgressStart(0, 0, 10, 10, 0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(PostProgressStep(), EFI_UNSUPPORTED);
  EXPECT_EQ(PostShowMessageWithMode(u"a", MessageMode{0}), EFI_UNSUPPORTED);
  EXPECT_EQ(PostSetCursor(100, 0), EFI_UNSUPPORTED);
  EXPECT_EQ(PostSelectFromList(nullptr, 0, 0, nullptr, 0, nullptr), EFI_NOT_READY);
  PostMessagesAllowed = false;
  EXPECT_EQ(PostShowMessage(u"a"), EFI_UNSUPPORTED);
}

TEST_F(PostScreen, AnOverrideTakesThePopupsAndSeesTheLiveState) {
  using Override = POST_UI_OVERRIDE_PROTOCOL;
  static ENGINE_STATE* state = nullptr;
  static Override ui = {
      .MessageBox =
          [](const char16_t*, const char16_t*, ButtonLayout, uint8_t* choice) {
            *choice = static_cast<uint8_t>(*state);
            return EFI_SUCCESS;
          },
      .Initialize = [](auto...) { return EFI_SUCCESS; },
      .ExchangeData =
          [](Override::Datum datum, bool, void*, void* second) {
            if (datum == Override::Datum::kEngineState) state = static_cast<ENGINE_STATE*>(second);
            return EFI_SUCCESS;
          },
  };
  InstallProtocol(&ui);
  uint8_t choice = 0;
  EXPECT_EQ(PostMessageBox(u"", u"", ButtonLayout::kOk, &choice), EFI_SUCCESS);
  EXPECT_EQ(ENGINE_STATE{choice}, ENGINE_STATE::kQuietLogo);
}

TEST(PostProgress, ABarStartedBeforeTheLogoAppearsWithIt) {
  InstallBoard();
  LoadDriver();
  PostProgressStart(100, 50, 250, 10, 100);
  for (int i = 0; i < 9; ++i) PostProgressStep();
  InstallConsoles();
  EXPECT_EQ(BoundsOf(kSilver), "100,50 200x10");
  EXPECT_EQ(sim::display().At(119, 55), kSilver);
  EXPECT_EQ(sim::display().At(120, 55), 0u);
}

}  // namespace
