/*
 * Checks how file systems are found and labelled, and how files on them are listed, read and saved
 * through paths such as fs0:\a. The first test builds a mix of drives and reads the global
 * UsbVolumeList that the refresh fills. The others share a fixture that installs one simulated
 * stick and scans it, pass that scan's result to each call, and compare the outcome with the
 * stick's own map of files.
 */
#include "app/files/files.h"

#include <gmock/gmock.h>

#include "tests/host/firmware/devices.h"
#include "tests/host/firmware/firmware.h"

namespace {

using testing::ElementsAre;
using testing::Field;
using Bytes = std::vector<uint8_t>;
using Volume = USB_VOLUME_LIST::Volume;

auto Labelled(const char16_t* label) { return Field(&Volume::label, label); }
auto Named(const std::u16string& name) { return Field(&DirectoryEntry::name, name); }

TEST(Volumes, AreNamedByPlaceAndUsbDrivesLabelledByTheirOwnCount) {
  EXPECT_EQ(RefreshUsbVolumeList(), EFI_UNSUPPORTED);
  sim::InstallFileSystem(DevicePath().AppendNode(kSataNode, Bytes(6)));
  sim::InstallFileSystem(sim::UsbDrivePath(1)).present = false;
  sim::InstallFileSystem(sim::UsbDrivePath(2).AppendNode(kCdromNode, Bytes(20)));
  sim::FileSystem& stick = sim::InstallFileSystem(sim::UsbDrivePath(3));

  ASSERT_EQ(RefreshUsbVolumeList(), EFI_SUCCESS);
  // A drive that is not present keeps its place and number but gets no size, so fs2 and fs3 don't
  // move up.
  EXPECT_THAT(UsbVolumeList.volumes,
              ElementsAre(Labelled(u"fs0:\\ [64 MB]"), Labelled(u"fs1:\\"),
                          Labelled(u"fs2:\\ [64 MB]"), Labelled(u"fs3:\\ [64 MB]")));
  // The optical drive on USB is left out. The stick is the second USB drive, so counting from 0
  // its label says fs1, while its name stays fs3, which is what paths need.
  ASSERT_THAT(UsbVolumeList.usb, ElementsAre(Labelled(u"fs1:\\"), Labelled(u"fs1:\\ [USB 64 MB]")));
  EXPECT_EQ(UsbVolumeList.usb[1].name, u"fs3:\\");
  EXPECT_EQ(stick.open_files, 0u);
}

class Files : public testing::Test {
 protected:
  sim::FileSystem& stick_ = sim::InstallFileSystem();
  // Must stay below stick_: members are initialised in order, and the scan finds only what is
  // already installed.
  const USB_VOLUME_LIST list_ = ScanFileSystemVolumes();
};

TEST_F(Files, APathMustNameAVolumeAndAPlaceOnIt) {
  stick_.Put(u"\\a", {1, 2});
  EXPECT_THAT(ReadWholeFile(*OpenVolumeFile(list_, u"fs0:\\a", EFI_FILE_MODE_READ)).bytes(),
              ElementsAre(1, 2));
  // The last number is 2^64, which would wrap to 0 in 64 bits and wrongly open fs0.
  for (const char16_t* path : {u"fs0:", u"\\a", u"fs1:\\a", u"fs18446744073709551616:\\a"}) {
    EXPECT_FALSE(OpenVolumeFile(list_, path, EFI_FILE_MODE_READ));
  }
}

TEST_F(Files, AListingHasFoldersAndMatchingFiles) {
  const std::u16string long_name = std::u16string(200, u'n') + u".CAP";
  for (const std::u16string name : {u"a.cap.old", u"b.Cap", u"c\\d", long_name.c_str()}) {
    stick_.Put(u"\\in\\" + name, {1});
  }
  // A filter matches anywhere in the name and minds its case: a.cap.old is in, b.Cap is out. The
  // folder c is listed whatever the filter.
  EXPECT_THAT(*ReadDirectoryEntries(list_, u"fs0:\\in\\", {u".cap", u".CAP"}),
              ElementsAre(Named(u".."), Named(u"a.cap.old"), Named(u"c"), Named(long_name)));
  EXPECT_FALSE(ReadDirectoryEntries(list_, u"fs0:\\out\\", {}));
}

TEST_F(Files, AWriteLeavesNoOldTail) {
  stick_.Put(u"\\a", {1, 2, 3});
  const File file = OpenVolumeFile(list_, u"fs0:\\a", EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE);
  EXPECT_TRUE(WriteWholeFile(*file, Bytes{9}));
  // Writing over the start alone would leave 9, 2, 3.
  EXPECT_EQ(stick_.files[u"\\a"], Bytes{9});
}

TEST_F(Files, ASaveReplacesAFileOrLeavesEverythingAsItWas) {
  stick_.Put(u"\\in\\a", {1, 2, 3});
  auto expected = stick_.files;
  // The stick holds 3 bytes already. Six exceed the 5 by themselves, and a second file of 3 would
  // bring the total to 6.
  stick_.capacity = 5;
  EXPECT_EQ(SaveFile(list_, u"fs0:\\in\\a", Bytes(6)), SaveResult::kCannotWrite);
  EXPECT_EQ(SaveFile(list_, u"fs0:\\in\\b", Bytes(3)), SaveResult::kCannotWrite);
  EXPECT_EQ(SaveFile(list_, u"fs0:\\in", Bytes(1)), SaveResult::kCannotCreate);
  stick_.write_protected = true;
  EXPECT_EQ(SaveFile(list_, u"fs0:\\in\\a", Bytes(1)), SaveResult::kCannotCreate);
  EXPECT_EQ(stick_.files, expected);

  stick_.write_protected = false;
  // The assignment updates the expected map and yields the bytes to save. The whole map is
  // compared next, so a leftover helper file would show too.
  EXPECT_EQ(SaveFile(list_, u"fs0:\\in\\a", expected[u"\\in\\a"] = {7}), SaveResult::kSaved);
  EXPECT_EQ(stick_.files, expected);
  EXPECT_EQ(stick_.open_files, 0u);
}

}  // namespace
