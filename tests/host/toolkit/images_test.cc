// The image cache and the files beneath it.

#include "generated/images.h"

#include <gtest/gtest.h>

#include "graphics/text.h"
#include "platform/firmware.h"
#include "tests/host/firmware/firmware.h"
#include "tests/host/toolkit/rig.h"
#include "toolkit/images/file_stream.h"
#include "toolkit/images/image_cache.h"

namespace {

// A valid PNG, 32 pixels wide. The path is relative, so it relies on main having changed to the
// program's folder.
std::vector<uint8_t> ArrowFile() {
  return sim::ReadHostFile(BUILD_FOLDER "generated/art/pointer_arrow.png");
}

// Every file has a different size, which tells the volumes apart. On the first volume x.png is
// only a folder and must be passed over, so the plain name finds the 2 bytes on the second.
// Volumes are numbered from 0: fs2 is the third, and fs3 does not exist. Without the file scheme,
// only the built-in font's name opens.
TEST(Files, AreFoundOnTheFirstVolumeThatHasThemOrOnTheOneNamed) {
  sim::InstallFileSystem(sim::UsbDrivePath(0)).Put(u"\\x.png\\in a folder", {});
  sim::FileSystem& second = sim::InstallFileSystem(sim::UsbDrivePath(1));
  second.Put(u"\\x.png", {1, 2});
  sim::InstallFileSystem(sim::UsbDrivePath(2)).Put(u"\\x.png", {1, 2, 3});
  const std::pair<std::string, std::optional<size_t>> kCases[] = {
      {"file://x.png", 2},
      {"FILE://x.png", 2},
      {"file://fs2:\\x.png", 3},
      {"file://fs3:\\x.png", std::nullopt},
      {"file://y.png", std::nullopt},
      {"x.png", std::nullopt},
      {std::string(gfx::kBuiltInFontName), gfx::BuiltInFont().size()},
  };
  for (const auto& [name, size] : kCases) {
    const std::unique_ptr<gfx::Stream> stream = OpenFileStream(name);
    EXPECT_EQ(stream ? std::optional(stream->size()) : std::nullopt, size) << name;
  }
  // Each stream ended with its turn of the loop, so no file may still be open on the volume.
  EXPECT_EQ(second.open_files, 0u);
}

TEST(Files, ReadAllOrNothing) {
  sim::FileSystem& volume = sim::InstallFileSystem();
  volume.Put(u"\\x", {1, 2, 3});
  const std::unique_ptr<gfx::Stream> stream = OpenFileStream("file://x");
  std::array<uint8_t, 2> bytes = {};
  EXPECT_EQ(stream->Read(bytes), 2u);
  // One byte is left where two are wanted, and the stream returns none rather than a part.
  EXPECT_EQ(stream->Read(bytes), 0u);
  ASSERT_TRUE(stream->Rewind());
  // Shrinks the file behind the open stream, so that its earlier size no longer holds.
  volume.files[u"\\x"].resize(1);
  EXPECT_EQ(stream->Read(bytes), 0u);
}

// Asks for three images while they are missing, supplies them, and asks again. The early requests
// matter: a cache that remembered a failure would keep returning the placeholder.
TEST(ImageCache, DecodesOnceAndRetriesWhatWasMissing) {
  sim::FirmwareVolume& firmware = sim::InstallGuiServices();
  sim::FileSystem& stick = sim::InstallFileSystem();
  stick.Put(u"\\invalid.png", ArrowFile());
  // The first four bytes of a PNG signature and nothing more, so the file is found but cannot be
  // decoded.
  stick.Put(u"\\damaged.png", {0x89, 'P', 'N', 'G'});
  const IMAGE_KEY by_id = IMAGE_KEY::FromId(IMG_POINTER_HAND);
  const IMAGE_KEY by_file = IMAGE_KEY::FromFile(Guid("11111111-2222-3333-4444-555555555555"));
  const std::function<const gfx::Bitmap*()> kRequests[] = {
      [&] { return GetImageById(by_id); },
      [&] { return GetImageById(by_file); },
      [] { return GetImageByName("file://late.png"); },
  };

  const gfx::Bitmap* placeholder = GetImageByName("file://damaged.png");
  ASSERT_NE(placeholder, nullptr);
  for (const auto& request : kRequests) EXPECT_EQ(request(), placeholder);

  LocateProtocol<IMAGE_PROVIDER_PROTOCOL>()->LoadPackage(&ImageFileGuid);
  firmware.Add(by_file.guid, ArrowFile());
  stick.Put(u"\\late.png", ArrowFile());
  for (const auto& request : kRequests) {
    const gfx::Bitmap* image = request();
    EXPECT_NE(image, placeholder);
    EXPECT_EQ(image->width(), 32);
    // A repeated request must return the very same bitmap, not a second decoding.
    EXPECT_EQ(request(), image);
  }
}

TEST(ImageCache, AsksForAnimationFramesByIndex) {
  static std::vector<size_t> frames;
  // Both functions are plain pointers and cannot capture, so the list they fill has to be static.
  // The provider is static as well, since it is installed by address.
  static IMAGE_PROVIDER_PROTOCOL provider = {
      .GetImage = [](const EFI_GUID*, uint16_t, const uint8_t**, size_t*) { return EFI_SUCCESS; },
      .GetImageFrame =
          [](const EFI_GUID*, uint16_t, uint32_t, size_t frame, const uint8_t**, size_t*) {
            frames.push_back(frame);
            return EFI_NOT_FOUND;
          }};
  InstallProtocol(&provider);
  for (const uint16_t id : {2384, 2385, 2414, 2430, 2445}) {
    EXPECT_EQ(GetImageById(IMAGE_KEY::FromId(id)), nullptr);
  }
  // Five ids lead to three frame requests. The indices count from the start of a run: 2414 - 2385
  // = 29 and 2445 - 2430 = 15.
  EXPECT_EQ(frames, (std::vector<size_t>{0, 29, 15}));
}

// The first call has too few bytes for its size and the second far too many; neither may read or
// write out of bounds. The second picture takes the place of the first under the same key, and its
// pixels come out with full alpha although every byte given is 0x22.
TEST(ImageCache, PixelsReplaceTheirKeysImageAndAreCutToItsSize) {
  constexpr EFI_GUID kKey = {};
  GetImageFromPixels(kKey, std::vector<uint8_t>(4, 0x11), 2, 2);
  const gfx::Bitmap* image = GetImageFromPixels(kKey, std::vector<uint8_t>(999, 0x22), 3, 1);
  EXPECT_EQ(image->at(2, 0), 0xFF222222);
  EXPECT_EQ(GetImageById(IMAGE_KEY::FromFile(kKey)), image);
}

}  // namespace
