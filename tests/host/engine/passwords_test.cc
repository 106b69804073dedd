#include "core/passwords.h"

#include <gmock/gmock.h>

#include "core/password_prompt.h"
#include "generated/settings.h"
#include "tests/host/engine/post/power_on.h"

namespace {

using namespace power_on;
using enum ACCESS_LEVEL;

constexpr EFI_GUID kSystemAccessGuid = Guid("E770BB69-BCB4-4D04-9E97-23FF9456FEAC");

void SetPasswords(std::u16string_view user, std::u16string_view administrator) {
  PutRecord(QuietBoot::kOff, user, administrator);
  RefreshVariableCacheEntry(kVarPasswords);
}

class Passwords : public testing::Test {
 protected:
  void SetUp() override {
    sim::LoadBoardForms();
    InstallConsoles();
  }
};

TEST_F(Passwords, GiveTheLevelOfTheFieldThatHoldsThem) {
  const struct {
    std::u16string_view user, administrator, typed;
    ACCESS_LEVEL level;
  } cases[] = {
      {u"guest", u"owner", u"Guest", kUser},
      {u"guest", u"owner", u"owner", kAdministrator},
      {u"same", u"same", u"same", kAdministrator},
      {u"guest", u"", u"guest", kAdministrator},
      {u"guest", u"", u"", kNone},
      {u"", u"owner", u"", kNone},
      {u"guest", u"owner", u"gues", kNone},
      {u"guest", u"owner", u"guests", kNone},
  };
  for (const auto& c : cases) {
    SetPasswords(c.user, c.administrator);
    EXPECT_EQ(MatchPassword(c.typed), c.level) << sim::ToUtf8(c.typed);
  }
}

TEST_F(Passwords, AreStoredEncodedAtFullWidth) {
  const SecretBytes stored = EncodePasswordCopy(u"ab", 8);
  const auto key = [](int position) { return position * settings::kPasswordMultiplier & 0xFFFF; };
  const ByteWriter expected =
      ByteWriter().U16('A' ^ key(1)).U16('B' ^ key(2)).U16(key(3)).U16(key(4));
  EXPECT_TRUE(SameBytes(stored, expected.bytes()));
  EXPECT_EQ(EncodePasswordCopy(u"", 8), SecretBytes(8));
  EXPECT_EQ(EncodePasswordCopy(u"much too long", 8).size(), 8u);
}

TEST_F(Passwords, ThePromptShowsStarsAndEscapeCostsNoAttempt) {
  SetPasswords(u"12345678901234567890", u"owner");
  sim::After(5, [] {
    for (int i = 0; i < 4; ++i) sim::keyboard().Press(SCAN_ESC);
    sim::keyboard().Type(u"\b1x\b23");
  });
  sim::After(50, [] {
    EXPECT_TRUE(sim::console().Shows("┌─Enter Password"));
    EXPECT_TRUE(sim::console().Shows("│ ***   "));
    sim::keyboard().Type(u"45678901234567890 and more\r");
  });
  EXPECT_EQ(PromptPassword(1), kUser);
  EXPECT_FALSE(sim::console().Shows("Password"));
  EXPECT_EQ(ReadVariable<uint8_t>(u"SystemAccess", kSystemAccessGuid), 1);
}

TEST_F(Passwords, SetupAsksOnlyForAnAdministratorPasswordAndOnlyOnce) {
  SetPasswords(u"", u"owner");
  EXPECT_FALSE(CheckBootPassword());
  sim::After(5, [] { sim::keyboard().Type(u"owner\r"); });
  CheckSetupPassword();
  CheckSetupPassword();
  EXPECT_EQ(AccessLevel, kAdministrator);
  EXPECT_EQ(ReadVariable<uint8_t>(u"SystemAccess", kSystemAccessGuid), 0);
}

}  // namespace
