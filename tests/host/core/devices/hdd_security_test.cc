/*
 * Runs the unlock prompt for a locked drive on a simulated console, and then the password
 * functions that setup uses. Attach plays the part of a drive that appears: the prompt runs inside
 * its protocol calls, so keys and checks of the screen have to be scheduled before them. The
 * lockable drive keeps its passwords and remaining attempts, from which the tests read the
 * outcome.
 */
#include "core/devices/hdd_security.h"

#include "core/devices/hdd_list.h"
#include "core/hii_strings.h"
#include "tests/host/core/boot/boot_fixture.h"
#include "tests/host/firmware/key_code.h"
#include "tests/system/drivers/lockable_drive.h"

namespace {

class HddSecurity : public BootFixture {
 protected:
  void SetUp() override {
    BootFixture::SetUp();
    sim::InstallTextConsole();
    sim::InstallKeyCode();
    // Registered before a test attaches the drive, since the prompt is started by the
    // notification.
    RegisterHddUnlockNotify();
  }

  // Types the keys at the prompt, which must take them all. '\x1b' is Escape.
  void Attach(std::u16string_view keys = u"") {
    sim::After(50, [keys] {
      for (const char16_t key : keys) {
        // Escape has no character of its own on this keyboard, so it is sent as a scan code.
        key == 0x1B ? sim::keyboard().Press(SCAN_ESC) : sim::keyboard().Press(0, key);
      }
    });
    InstallProtocol<HDD_SECURITY_PROTOCOL>(handle_, &drive_);
    // Announces the drive, whose security protocol must already be on the handle by then.
    InstallProtocol(handle_, HDD_SECURITY_PROTOCOL::kDriveReadyGuid, nullptr);
    EXPECT_TRUE(sim::keyboard().keys.empty());
    // The check is reported as done even for a drive that stayed locked.
    EXPECT_TRUE(HasProtocol(handle_, HDD_SECURITY_PROTOCOL::kDriveCheckedGuid));
  }

  static bool ReportedLocked() {
    return std::ranges::count(sim::state().status_codes, 0x03051004u, &sim::StatusCode::value);
  }

  // The passwords are in capitals while the tests type small letters, so a match also shows that
  // the typed text is converted.
  LockableDrive drive_{"USER", "MASTER"};
  EFI_HANDLE handle_ = sim::AddDevice(SataDiskPath(0));
};

struct PromptCase {
  const char16_t* keys;
  bool opens;
  int wrong_tries;
  const char* master = "MASTER";
};

class HddPrompt : public HddSecurity, public testing::WithParamInterface<PromptCase> {};

// The cases show the order of the prompts: the user password is asked for until three wrong tries
// or Escape, then the master password. So "master" opens the drive as the fifth try, but "user" in
// that place is the fifth wrong one. Escape at both prompts gives up without using a try.
TEST_P(HddPrompt, OpensOnlyForARightPasswordWithinFiveTries) {
  // An empty master password ends the prompt after the three tries for the user password.
  drive_.master_password = GetParam().master;
  Attach(GetParam().keys);
  EXPECT_EQ(drive_.locked, !GetParam().opens);
  EXPECT_EQ(ReportedLocked(), !GetParam().opens);
  EXPECT_EQ(5 - drive_.attempts_left, GetParam().wrong_tries);
}

// Each message waits for Enter.
INSTANTIATE_TEST_SUITE_P(Keys, HddPrompt,
                         testing::Values(PromptCase{u"user\r", true, 0},
                                         PromptCase{u"a\r\rb\r\ruser\r", true, 2},
                                         PromptCase{u"\x1bmaster\r", true, 0},
                                         PromptCase{u"a\r\rb\r\rc\r\rd\r\rmaster\r", true, 4},
                                         PromptCase{u"a\r\rb\r\rc\r\rd\r\ruser\r\r", false, 5},
                                         PromptCase{u"\x1b\x1b\r", false, 0},
                                         PromptCase{u"a\r\rb\r\rc\r\r\r", false, 3, ""}));

TEST_F(HddSecurity, WithoutAMasterPasswordTheLastWrongTryIsRefusedBeforeTheDriveStaysLocked) {
  drive_.master_password = "";
  const auto shows = [](bool refused, bool stays_locked) {
    EXPECT_EQ(sim::console().Shows("Invalid Password"), refused);
    EXPECT_EQ(sim::console().Shows("HDD is Locked"), stays_locked);
    // Closes the message that was just checked, so that the prompt goes on to the next one.
    sim::keyboard().Type(u"\r");
  };
  // Both checks are scheduled before Attach, which returns when the prompt is over. By 1000 the
  // keys sent at 50 have been used up, and the third refusal waits for its Enter.
  sim::After(1000, [shows] { shows(true, false); });
  sim::After(2000, [shows] { shows(true, true); });
  Attach(u"a\r\rb\r\rc\r");
}

TEST_F(HddSecurity, ADriveWithoutAttemptsLeftAsksForAPowerCycle) {
  drive_.attempts_left = 0;
  // Looks at 20, before the Enter that Attach sends at 50 closes the message.
  sim::After(20, [] { EXPECT_TRUE(sim::console().Shows("Power-off the system")); });
  Attach(u"\r");
  EXPECT_EQ(drive_.attempts_left, 0);
}

TEST_F(HddSecurity, SetupChecksSetsAndClearsPasswordsUntilTheDriveIsFrozen) {
  Attach(u"user\r");
  PowerOn();
  // The variable and the offset into the record tell the functions which password is meant.
  const FORM_CONTROL user =
      MakeOneOf(kVarHddSecurity, offsetof(HDD_SECURITY_RECORD, user_password));
  EXPECT_EQ(GetHiiString(UpdateIdeSecDevVariable(0)), u"Lockable drive");
  SelectHddDrive(0);
  EXPECT_EQ(CheckHddPasswordControl(user, u"wrong"), EFI_UNSUPPORTED);
  EXPECT_EQ(CheckHddPasswordControl(user, u"User"), EFI_SUCCESS);
  // A control of another variable is refused, whatever its offset.
  EXPECT_EQ(ApplyHddPasswordControl(MakeOneOf(kVarPasswords, 0), u"x"), EFI_UNSUPPORTED);

  EXPECT_EQ(ApplyHddPasswordControl(user, u""), EFI_SUCCESS);
  // The empty password has cleared the one on the drive; the record must be read again before the
  // check can tell that none is set.
  RefreshHddSecurityRecord();
  EXPECT_EQ(CheckHddPasswordControl(user), EFI_UNSUPPORTED);
  EXPECT_EQ(ApplyHddPasswordControl(user, std::u16string(40, 'n')), EFI_SUCCESS);
  // Of the 40 letters 32 are kept, in capitals.
  EXPECT_EQ(drive_.user_password, std::string(32, 'N'));

  FreezeHddSecurity();
  // Freezing also forgets the password that was accepted earlier, and the drive refuses the change
  // after it.
  EXPECT_STREQ(HddDeviceList[0].accepted_password.c_str(), "");
  EXPECT_EQ(ApplyHddPasswordControl(user, u"late"), EFI_DEVICE_ERROR);
}

}  // namespace
