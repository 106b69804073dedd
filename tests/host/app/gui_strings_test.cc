/*
 * Checks that one formatted text replaces a string in both languages of a HII package list, and
 * that an id without a string is reported as EFI_NOT_FOUND.
 */
#include "app/kit/gui_strings.h"

#include <gtest/gtest.h>

#include "core/hii_strings.h"
#include "tests/host/firmware/hii.h"

TEST(GuiStrings, AreSetInEveryLanguageAndAFailureIsReported) {
  EFI_HII_HANDLE package = sim::AddPackageList(sim::MakePackageList(
      {sim::MakeStringPackage("en-US", {u"old"}), sim::MakeStringPackage("fr-FR", {u"vieux"})}));
  LocateHiiProtocols();
  EXPECT_EQ(SetGuiStringFormatted(package, 1, u"%d MHz", 3200), EFI_SUCCESS);
  EXPECT_EQ(sim::AllHiiStrings(package), std::vector<std::u16string>(2, u"3200 MHz"));
  EXPECT_EQ(SetGuiStringFormatted(package, 500, u"no such id"), EFI_NOT_FOUND);
}
