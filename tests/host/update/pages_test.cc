// The update utility and the profile page, as far as the machine's own tests cannot take them.

#include <gmock/gmock.h>

#include "core/variables/cache.h"
#include "platform/board_variables.h"
#include "platform/text.h"
#include "tests/host/app/setup_rig.h"
#include "tests/host/firmware/console.h"
#include "tests/host/update/fake_flash.h"
#include "update/browser/file_browser.h"
#include "update/internet_page.h"
#include "update/profile/profile_page.h"
#include "update/profile/settings_text.h"

namespace {

using testing::HasSubstr;
using testing::Not;

TEST(FileBrowser, StaysPutWhenARowLeadsNowhere) {
  sim::FileSystem& stick = sim::InstallFileSystem();
  const std::u16string folder = std::u16string(200, u'a') + u'\\';
  stick.Put(u"\\" + folder + folder + u"x.cap", {});
  FileBrowser browser({u".cap", u".CAP"}, u"fs0:\\");
  browser.Choose(0);
  for (const size_t row : {1, 2}) EXPECT_FALSE(browser.Choose(row));  // Too long; no such row.
  stick.present = false;
  browser.Choose(0);
  EXPECT_EQ(browser.path(), u"fs0:\\" + folder);

  stick.present = true;
  FreeUsbVolumeList();
  browser.Choose(0);
  EXPECT_EQ(browser.path(), u"fs0:\\");
}

class UpdateUtility : public SetupTest {
 protected:
  void Open() {
    Enter();
    OpenTab("Tools");
    Activate("VORN LUMO Update Utility");
  }

  void OpenWithImage() {
    sim::InstallFileSystem().Put(u"\\a.cap", image::WithDriver());
    Open();
    Type(u"\r\r\r\r");  // Storage twice, the drive, the file.
  }

  FakeFlash flash_;
};

TEST_F(UpdateUtility, AFailedFlashTakesNoKeysAndGivesItsReason) {
  flash_.during_update = [&](void (*progress)()) {
    for (const uint16_t scan_code : {SCAN_ESC, SCAN_F10}) {
      sim::keyboard().Press(scan_code);
      progress();
    }
    EXPECT_TRUE(Shows("50%") && Shows("BOARD-VORN-1203.CAP") && !Shows("[ESC] Exit"));
    EXPECT_FALSE(Find("Exit")->widget()->IsEnabled()) << "it can do nothing now";
  };
  OpenWithImage();
  Activate("Yes");
  EXPECT_TRUE(Shows("BIOS information:\n  Model: BOARD\n  Ver. 1203\n  Date: 04/01/2027"));
  Activate("Yes");
  EXPECT_EQ(flash_.log, "gate load start check update ");
  EXPECT_TRUE(Shows("BIOS update failed!") && Shows("Worn out"));
  Activate("Ok");
  EXPECT_TRUE(Shows("[ESC] Exit") && Shows("Version: 1203") && Shows("Version: 0809"));
  EXPECT_TRUE(Find("Exit")->widget()->IsEnabled());
  EXPECT_TRUE(sim::state().resets.empty());
}

TEST_F(UpdateUtility, TheImagesOwnDriverMayRefuseIt) {
  flash_.carried_answer = 1;
  OpenWithImage();
  Activate("Yes");
  EXPECT_TRUE(Shows("Selected file is not a proper BIOS!"));
  EXPECT_EQ(LocateProtocol<FIRMWARE_FLASH_PROTOCOL>(), &flash_.carried);
}

TEST_F(UpdateUtility, WarnsOfEncryptedDrivesWhileTheTpmIsActive) {
  Prepare();
  sim::FindVariable(u"Setup", kSetupVariableGuid)->value[offsetof(SetupVariable, tpm_active)] = 1;
  OpenWithImage();
  EXPECT_TRUE(Shows("Bitlocker"));
  Activate("No");
  EXPECT_TRUE(Shows("File Path: fs0:\\"));
}

TEST_F(UpdateUtility, WorksWithoutDrivesAndGoesBackToWhereItWasOpened) {
  Open();
  Click("Next");
  EXPECT_TRUE(Shows("via Internet"));
  Click("via Storage Devices(s)");
  Click("Next");
  Press(SCAN_F10);
  EXPECT_EQ(Focused(), "Internet (Offline)");
  Press(SCAN_ESC);
  Activate("No");
  Click("Exit");
  Activate("Yes");
  EXPECT_EQ(Focused(), "VORN LUMO Update Utility");
}

TEST_F(UpdateUtility, TheFirstClickReachesAPopupThatAClickHasReplaced) {
  Open();
  rig().Call(OpenInternetUpdatePage);
  for (int round = 0; round < 2; ++round) {
    Click("Fixed IP");
    Click("Next");
    ASSERT_TRUE(Shows("Please enter the following addresses:"));
    Click("Back");
  }
}

TEST_F(UpdateUtility, OpensOnceWhenTheLastRunAskedForIt) {
  sim::PutVariable(EnterLumoUpdate::kName, EnterLumoUpdate::kGuid, {1}, kStoredBootOnly);
  Enter();
  EXPECT_TRUE(Shows("via Internet"));
  EXPECT_EQ(ReadBoardVariable<EnterLumoUpdate>()->requested, 0);
}

class Profiles : public SetupTest {
 protected:
  void Open(ProfileCallback board) {
    Enter();
    rig().Call([board] { OpenUserProfile(board); });
  }

  void ExpectMessage(const std::string& text) {
    EXPECT_TRUE(Shows(text)) << text;
    Activate("Ok");
    EXPECT_TRUE(Shows("File Path: ")) << text;
  }
};

TEST_F(Profiles, NeedAUsbDrive) {
  Open([](auto...) { return ProfileResult::kDone; });
  EXPECT_TRUE(Shows("Unable to launch VORN User Profile"));
}

TEST_F(Profiles, EachAnswerOfTheBoardHasItsMessage) {
  sim::FileSystem& stick = sim::InstallFileSystem();
  stick.Put(u"\\a.cmo", {});
  Open([](ProfileAction, uint64_t* size, void**) { return ProfileResult(1 - int64_t(*size)); });
  Type(u"\r");
  for (const char* text : {"failed to read", "loaded successfully", "\n(File has been damaged)",
                           "this platform", "this CPU family", "control version", "Unknow error"}) {
    Type(u"\r");
    Activate("Yes");
    ExpectMessage(text);
    stick.files[u"\\a.cmo"].push_back(0);
  }
  EXPECT_EQ(stick.open_files, 0u);
}

TEST_F(Profiles, ABadNameOrNoContentSavesNothing) {
  sim::FileSystem& stick = sim::InstallFileSystem();
  stick.Put(u"\\in\\b.CMO", {1});
  stick.Put(u"\\a.CMO", {1});
  const auto before = stick.files;
  Open([](auto...) { return ProfileResult::kDone; });
  Press(SCAN_F2);
  Type(u"a\r");
  ExpectMessage("failed to save");
  rig().Press(SCAN_F2, 0, EFI_SHIFT_STATE_VALID | EFI_RIGHT_CONTROL_PRESSED);
  Type(u"in\\b\r");
  ExpectMessage("failed to save");
  EXPECT_EQ(stick.files, before);
}

TEST_F(Profiles, TheTextListsTheSettingsAsTheyAreEdited) {
  Enter();
  OpenTab("Boot");
  Fill("Boot Delay (s)", u"7");
  FindCachedVariable<SetupVariable>()->start_in_lumo_mode = 9;
  const std::u16string text = BuildSettingsList();
  EXPECT_TRUE(text.starts_with(u"\uFEFF[2026/03/05 14:07:"));
  EXPECT_THAT(Narrow(text), HasSubstr("\r\nBoot Delay (s) [7]\r\n"));
  EXPECT_THAT(Narrow(text), HasSubstr("\r\nSetup Mode []\r\n"));
  EXPECT_THAT(Narrow(text), Not(HasSubstr("Password")));
}

}  // namespace
