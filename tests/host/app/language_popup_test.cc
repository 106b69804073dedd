// The list that drops down from the header's language button.

#include <gmock/gmock.h>

#include "core/hii_strings.h"
#include "platform/variable.h"
#include "tests/host/app/setup_rig.h"
#include "tests/host/firmware/firmware.h"

namespace {

class LanguagePopup : public SetupTest {
 protected:
  void SetUp() override {
    constexpr char kCodes[] = "fr-FR;en-US;de-DE";
    // The end of the array lies behind its terminating zero, so the zero is stored as well.
    sim::PutVariable(u"PlatformLangCodes", kGlobalVariableGuid, {kCodes, std::end(kCodes)}, 6);
    Enter();
    Click("English");
  }

  static std::string StoredLanguage() {
    return reinterpret_cast<const char*>(
        sim::VariableValue(u"PlatformLang", kGlobalVariableGuid).data());
  }
};

TEST_F(LanguagePopup, StartsOnTheCurrentLanguageAndAppliesTheChoiceAtOnce) {
  EXPECT_THAT(Texts(), testing::SizeIs(3));
  // One step down from English gives German, the next in the stored list; had the popup started on
  // its first row, it would give English.
  Press(SCAN_DOWN);
  Type(u"\r");
  EXPECT_EQ(CurrentLanguage(), "de-DE");
  EXPECT_EQ(StoredLanguage(), "de-DE");
  EXPECT_TRUE(rig().MatchesFullRepaint());
}

TEST_F(LanguagePopup, AClickBesideItOnlyClosesIt) {
  // Moves off the current language, so that a click that applied the row in focus would be
  // noticed.
  Press(SCAN_DOWN);
  rig().Click(630, 102);  // On the Exit tab.
  EXPECT_EQ(Focused(), "System Language");
  EXPECT_EQ(StoredLanguage(), "en-US");
}

}  // namespace
