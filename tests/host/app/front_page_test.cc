// The front page, its two pages of boot devices, and the boot menu of LUMO mode.

#include <gmock/gmock.h>

#include "app/front/boot_device.h"
#include "core/boot/options.h"
#include "core/boot/order.h"
#include "platform/board_variables.h"
#include "tests/host/app/setup_rig.h"
#include "tests/host/firmware/booting.h"
#include "tests/host/firmware/firmware.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr EFI_GUID kLayoutGuid = Guid("4DB88A62-6721-47A0-9082-280B00323594");

// Shared by the front page tests and, through an alias, by those of the boot menu. Each test adds
// its boot options first and enters setup afterwards.
class FrontPage : public SetupTest {
 protected:
  // The front page is reached by leaving setup: Esc asks, and Ok confirms.
  void EnterFrontPage() {
    Enter();
    Press(SCAN_ESC);
    Activate("Ok");
  }

  // Both points lie 20 pixels inside the items' top left corners. They are measured before the
  // drag, since the items may move during it.
  void Drag(const std::string& from, const std::string& to) {
    const gfx::IRect start = Find(from)->view()->GetScreenRect();
    const gfx::IRect end = Find(to)->view()->GetScreenRect();
    rig().Drag(start.left + 20, start.top + 20, end.left + 20, end.top + 20);
  }

  // An option whose loader paints over the screen and returns.
  void AddLoader(uint16_t number, std::u16string_view name, uint32_t attributes = 1) {
    // The option and the image are tied together by the device path made from the number. The cast
    // keeps the low byte only, so numbers must stay below 256 to be distinct.
    AddBootOption(number, name, attributes);
    sim::AddImage(sim::UsbDrivePath(static_cast<uint8_t>(number)), [this, number](const auto&) {
      booted_.push_back(number);
      // Spoils the whole picture, so that a later MatchesFullRepaint holds only if setup has drawn
      // everything again.
      std::ranges::fill(sim::display().pixels, 0x123456);
      return EFI_SUCCESS;
    });
  }

  // Only 3 and 2 may be offered, in this order: 4 is not active and 1 is hidden. They are added
  // out of numeric order, so sorting by number would show.
  void AddMixedLoaders() {
    AddLoader(4, u"Disabled one", 0);
    AddLoader(3, u"First");
    AddLoader(1, u"Hidden one", LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN);
    AddLoader(2, u"Second");
  }

  // The numbers of the loaders in the order in which they ran.
  std::vector<uint16_t> booted_;
};

TEST_F(FrontPage, AStoredOrderCountsOnlyWhenItNamesEachTileOnce) {
  // The five tiles have the numbers 5 to 9. An order that is too short or too long, repeats a
  // number or has an unknown one is dropped as a whole, and Enter Setup comes first again.
  const std::pair<std::vector<uint16_t>, const char*> kCases[] = {
      {{7, 5, 9, 6, 8}, "UEFI Shell"},   {{9, 8, 7, 6, 5}, "BBS Menu"},
      {{9, 8}, "Enter Setup"},           {{9, 9, 7, 6, 5}, "Enter Setup"},
      {{9, 8, 7, 6, 40}, "Enter Setup"}, {{9, 8, 7, 6, 5, 5}, "Enter Setup"}};
  for (const auto& [order, first_tile] : kCases) {
    sim::PutVariable(u"FPLayoutOrder", kLayoutGuid, ByteWriter().Bytes(BytesOf(order)).Take());
    EnterFrontPage();
    EXPECT_EQ(Focused(), first_tile) << testing::PrintToString(order);
    // Ends the run, so that the next round enters anew and reads its own order.
    Click("Continue Booting");
    ASSERT_TRUE(rig().finished());
  }
}

TEST_F(FrontPage, ADraggedTileIsNotPressedAndItsPlaceIsSaved) {
  EnterFrontPage();
  Drag("Continue Booting", "Boot Order");
  // Had the release counted as a press, Continue Booting would have ended the run here.
  ASSERT_FALSE(rig().finished());
  EXPECT_TRUE(rig().MatchesFullRepaint());
  Click("Enter Setup");
  Press(SCAN_F10);
  Type(u"\r");
  // The numbers are stored as 16 bits each, low byte first: 5, 7, 8, 6, 9.
  EXPECT_THAT(sim::VariableValue(u"FPLayoutOrder", kLayoutGuid),
              ElementsAre(5, 0, 7, 0, 8, 0, 6, 0, 9, 0));
}

TEST_F(FrontPage, TheBootListWritesItsOrderOnlyWhenConfirmedAndALaterSaveKeepsIt) {
  AddBootOption(1, u"One");
  AddBootOption(2, u"Two");
  AddBootOption(3, u"Three");
  AddBootOption(4, u"Disabled", 0);
  EnterFrontPage();
  Click("Boot Order");
  Drag("Three", "One");
  Press(SCAN_ESC);
  // Cancel answers the question but keeps the edited list on screen, at 3, 1, 2. Moving Two onto
  // Three therefore gives 2, 3, 1; from the stored order it would have given 1, 3, 2. The disabled
  // option stays last.
  Activate("Cancel");
  EXPECT_THAT(ReadStoredBootOrder(), ElementsAre(1, 2, 3, 4));
  Drag("Two", "Three");
  Type(u"\t\r");
  Activate("Ok");
  EXPECT_THAT(ReadStoredBootOrder(), ElementsAre(2, 3, 1, 4));

  // Setup has its own copy of the boot order. If that still held the old one, the save below would
  // write it back over the order just confirmed.
  Click("Enter Setup");
  OpenTab("Boot");
  EXPECT_EQ(ValueOf("Boot Option #1"), "Two");
  Press(SCAN_F10);
  Type(u"\r");
  EXPECT_THAT(ReadStoredBootOrder(), ElementsAre(2, 3, 1, 4));
}

TEST_F(FrontPage, WithoutBootOptionsItsPagesCanStillBeLeft) {
  EnterFrontPage();
  for (const char* tile : {"Boot Order", "BBS Menu"}) {
    Click(tile);
    // With an empty list, Enter has nothing to act on and must do no harm.
    Type(u"\r");
    Activate("Ok");
    EXPECT_EQ(Focused(), tile);
  }
  Click("UEFI Shell");
  EXPECT_TRUE(rig().MatchesFullRepaint());
}

TEST_F(FrontPage, TheDevicePanelBootsTheChosenEntryAndComesBack) {
  AddMixedLoaders();
  EnterFrontPage();
  Click("BBS Menu");
  // The leading space makes this match both "Disabled one" and "Hidden one".
  EXPECT_FALSE(Shows(" one"));
  Click("Second");
  EXPECT_THAT(booted_, ElementsAre(2));
  EXPECT_EQ(Focused(), "BBS Menu");
  EXPECT_TRUE(rig().MatchesFullRepaint());
}

TEST(BootDeviceClass, FollowsTheFirstNode) {
  using enum BOOT_DEVICE_CLASS;
  const auto legacy = [](uint16_t type) {
    return DevicePath().AppendNode(BBS_BBS_DEVICE_PATH{type, 0});
  };
  const std::pair<DevicePath, BOOT_DEVICE_CLASS> kCases[] = {
      {legacy(BBS_FLOPPY), kFloppy},
      {legacy(BBS_CDROM), kOptical},
      {legacy(BBS_USB), kUsb},
      {legacy(BBS_EMBED_NETWORK), kHardDisk},
      {DevicePath().AppendNode(kCdromNode, {}), kOptical},
      {DevicePath(), kHardDisk}};
  // No option exists yet, so index 0 is out of range and must fall back to a hard disk, as unknown
  // types and an empty path do below.
  EXPECT_EQ(ClassifyBootDevice(0), kHardDisk);
  for (const auto& [path, device_class] : kCases) {
    BootOptions.emplace_back().path = path;
    EXPECT_EQ(ClassifyBootDevice(0), device_class);
    // Keeps each case at index 0 and leaves the global list empty for other tests.
    BootOptions.clear();
  }
}

using BootMenuPopup = FrontPage;

TEST_F(BootMenuPopup, OpensOnlyInLumoModeAndBootsTheRowChosen) {
  AddMixedLoaders();
  Enter();
  Press(SCAN_F8);
  // Outside LUMO mode F8 does nothing, so the focus is still where setup put it.
  EXPECT_EQ(Focused(), "System Language");
  Press(SCAN_F7);
  Press(SCAN_F8);
  EXPECT_THAT(Texts(), ElementsAre("Boot Menu", "First", "Second", "Cancel"));
  Click("Cancel");
  EXPECT_THAT(booted_, IsEmpty());

  Press(SCAN_F8);
  // The menu starts on First, so one step down reaches option 2.
  Press(SCAN_DOWN);
  Type(u"\r");
  EXPECT_THAT(booted_, ElementsAre(2));
  EXPECT_EQ(Find("Cancel"), nullptr);
  EXPECT_TRUE(rig().MatchesFullRepaint());
}

TEST_F(BootMenuPopup, ItsButtonOpensItWhileTheKeyIsSwitchedOff) {
  AddMixedLoaders();
  Enter();
  // The second byte of this variable switches the F8 key. It is changed after setup was entered,
  // so the key has to look it up when pressed.
  sim::FindVariable(SIBoardItemControl::kName, SIBoardItemControl::kGuid)->value[1] = 0;
  Press(SCAN_F7);
  Press(SCAN_F8);
  EXPECT_FALSE(Shows("Cancel"));
  Click("Boot Menu(F8)");
  EXPECT_THAT(Texts(), ElementsAre("Boot Menu", "First", "Second", "Cancel"));
  Click("Cancel");
  Focus("Boot Menu(F8)");
  Type(u"\r");
  EXPECT_THAT(Texts(), ElementsAre("Boot Menu", "First", "Second", "Cancel"));
  EXPECT_THAT(booted_, IsEmpty());
}

TEST_F(BootMenuPopup, SaysWhenThereIsNoDeviceAndCanBeSwitchedOff) {
  Enter();
  Press(SCAN_F7);
  Press(SCAN_F8);
  EXPECT_TRUE(Shows("The system cannot find any bootable devices."));
  // Closes the message first; otherwise its text would still be there for the last check to find.
  Type(u"\r");
  sim::FindVariable(SIBoardItemControl::kName, SIBoardItemControl::kGuid)->value[1] = 0;
  Press(SCAN_F8);
  EXPECT_FALSE(Shows("bootable devices"));
}

}  // namespace
