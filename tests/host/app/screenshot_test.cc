// F12: the file, the failures, and the way back.

#include <gmock/gmock.h>

#include "app/dialogs/message_box.h"
#include "graphics/codec/bmp.h"
#include "tests/host/app/setup_rig.h"

namespace {

using Screenshot = SetupTest;

TEST_F(Screenshot, IsTheScreenBeforeThePopupOnTheDriveChosen) {
  const sim::FileSystem& first = sim::InstallFileSystem(sim::UsbDrivePath(0));
  const sim::FileSystem& second = sim::InstallFileSystem(sim::UsbDrivePath(1));
  Enter();
  // Copied before F12 is pressed, as the popup then draws over the display. The last check
  // compares the saved picture with this copy.
  const std::vector<uint32_t> screen = sim::display().pixels;
  Press(SCAN_F12);
  // With the popup already open, a second F12 must change neither the choice of drive nor the
  // picture.
  Press(SCAN_F12);
  Press(SCAN_DOWN);
  Type(u"\r");
  EXPECT_TRUE(Shows("Image saved in fs1:\\260305140733.BMP"));
  Type(u"\r");
  EXPECT_EQ(Focused(), "System Language");

  // One file is also the count that the failure test below ends with, so nothing was written to
  // the drive that was not chosen.
  EXPECT_EQ(first.files.size(), 1u);
  const std::vector<uint8_t>& file = second.files.at(u"\\260305140733.BMP");
  // 1024 * 768 pixels of 4 bytes are 3,145,728 bytes, and the BMP headers add 14 + 40 = 54.
  ASSERT_EQ(file.size(), 3'145'782u);
  gfx::Bitmap picture = gfx::Bitmap::Create(1024, 768);
  ASSERT_TRUE(gfx::DecodeBmpPixels(gfx::ParseBmp(file).value(), picture));
  EXPECT_TRUE(std::ranges::equal(picture.pixels(), screen));
}

TEST_F(Screenshot, EachFailureHasItsMessageAndLeavesNoFile) {
  Enter();
  Press(SCAN_F12);
  EXPECT_TRUE(Shows("Please ensure that USB flash drive"));
  Press(SCAN_F12);
  Type(u"\r");
  EXPECT_EQ(Focused(), "System Language");

  sim::FileSystem& stick = sim::InstallFileSystem();
  // 1 << 20 is 1,048,576 bytes, about a third of what the picture takes, so the write runs out of
  // room.
  stick.capacity = 1 << 20;
  // The first pass fails for lack of space. Its last statement write-protects the stick, which
  // gives the second pass the other message.
  for (const char* message : {"out of resources", "NTFS format"}) {
    Press(SCAN_F12);
    Type(u"\r");
    EXPECT_TRUE(Shows(message)) << message;
    Type(u"\r");
    stick.write_protected = true;
  }
  // A file that was begun before the space ran out must be deleted again, and its handle closed.
  EXPECT_EQ(stick.files.size(), 1u);
  EXPECT_EQ(stick.open_files, 0u);
}

TEST_F(Screenshot, ADialogUnderneathKeepsWaitingForItsAnswer) {
  sim::InstallFileSystem();
  Enter();
  // Assigned when ShowMessageBoxText returns, so nullopt further down means that the dialog still
  // waits.
  std::optional<uint8_t> answer;
  rig().Call([&] { answer = ShowMessageBoxText(u"Title", u"Go on?", ButtonLayout::kYesNo); });
  Press(SCAN_F12);
  Press(SCAN_ESC);
  Press(SCAN_F12);
  // One Enter accepts the drive and the next closes the message about the saved file. Neither may
  // reach the dialog underneath.
  Type(u"\r\r");
  EXPECT_TRUE(Shows("Go on?"));
  EXPECT_EQ(answer, std::nullopt);
  Type(u"\r");
  EXPECT_EQ(answer, kFirstButton);
}

}  // namespace
