#include "core/hii_strings.h"

#include <gmock/gmock.h>

#include "core/screen/console_strings.h"
#include "graphics/bitmap.h"
#include "platform/variable.h"
#include "tests/host/firmware/firmware.h"
#include "tests/host/firmware/hii.h"

namespace {

const std::u16string kLongText(300, u'x');

EFI_HII_HANDLE AddStrings() {
  return sim::AddPackageList(
      sim::MakePackageList({sim::MakeStringPackage("fr-FR", {u"Français", u"deux", u"trois"}),
                            sim::MakeStringPackage("en-US", {u"English", kLongText})}));
}

TEST(HiiStrings, ComeInTheCurrentLanguageOrElseInAnyThatHasThem) {
  sim::PutVariable(u"PlatformLang", kGlobalVariableGuid, {'f', 'r', '-', 'C', 'A'});
  EFI_HII_HANDLE package = EngineHiiHandle = AddStrings();
  EXPECT_EQ(GetHiiString(1), u"Français");
  EXPECT_EQ(GetHiiString(package, 2, "en-US"), kLongText);
  EXPECT_EQ(GetHiiString(package, 3, "en-US"), u"trois");
  EXPECT_EQ(FindHiiString(package, 0), u"");
  EXPECT_EQ(FindHiiString(package, 4), std::nullopt);

  CachedLanguageCode = "en-US";
  EXPECT_EQ(GetHiiString(1), u"English");
}

TEST(HiiStrings, AreAddedUnderOneIdInEveryLanguageAndCanBeBlanked) {
  EFI_HII_HANDLE package = AddStrings();
  const EFI_STRING_ID id = AddStringAllLanguages(package, u"secret");
  EXPECT_EQ(GetHiiString(package, id, "fr-FR"), u"secret");
  EXPECT_EQ(GetHiiString(package, id, "en-US"), u"secret");
  EXPECT_EQ(GetHiiString(package, 3, "fr-FR"), u"trois");

  ResetStringAllLanguages(package, id);
  EXPECT_THAT(sim::AllHiiStrings(package), testing::Not(testing::Contains(u"secret")));
}

TEST(HiiStrings, AreWrittenWhereTheyWouldBeReadWhenThePackageLacksTheLanguage) {
  EFI_HII_HANDLE package = AddStrings();
  const EFI_STRING_ID id = SetStringInLanguage(package, kNewString, "ja-JP", u"new");
  EXPECT_EQ(GetHiiString(package, id, "ja-JP"), u"new");
  EXPECT_EQ(SetStringInLanguage(nullptr, kNewString, "en-US", u"new"), kInvalidString);
}

TEST(HiiStrings, ComeInEnglishForAConsoleWhoseFontLacksTheirLetters) {
  EngineHiiHandle =
      sim::AddPackageList(sim::MakePackageList({sim::MakeStringPackage("ru-RU", {u"Пароль"}),
                                                sim::MakeStringPackage("es-ES", {u"Contraseña"}),
                                                sim::MakeStringPackage("en-US", {u"Password"})}));
  CachedLanguageCode = "es-ES";
  EXPECT_EQ(GetConsoleString(1), u"Contraseña");
  CachedLanguageCode = "ru-RU";
  EXPECT_EQ(GetConsoleString(1), u"Password");
}

TEST(HiiStrings, AnEmptyTextRendersToNothing) {
  sim::InstallHii();
  gfx::Bitmap image;
  EXPECT_TRUE(EFI_ERROR(RenderStringImage(u"", {}, {}, image)));
  EXPECT_FALSE(image);
}

}  // namespace
