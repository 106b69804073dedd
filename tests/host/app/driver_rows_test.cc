// The rows of a formset that the setup was not built for.

#include <gmock/gmock.h>

#include "forms/row_controls.h"
#include "generated/plug_in_forms.h"
#include "tests/host/app/setup_rig.h"
#include "tests/host/firmware/firmware.h"
#include "tests/host/firmware/hii.h"

namespace {

// Refuses every change that it is asked about.
EFI_HII_CONFIG_ACCESS_PROTOCOL refusing_driver = {
    .ExtractConfig = [](auto...) { return EFI_NOT_FOUND; },
    .RouteConfig = [](auto...) { return EFI_NOT_FOUND; },
    .Callback =
        [](auto*, EFI_BROWSER_ACTION action, auto...) {
          return action == EFI_BROWSER_ACTION_CHANGING ? EFI_ACCESS_DENIED : EFI_UNSUPPORTED;
        },
};

class DriverRows : public SetupTest {
 protected:
  void SetUp() override {
    sim::PutVariable(u"Card", plug_in_forms::kFormsetGuid, std::vector<uint8_t>(16, 1));
    Prepare();
    package_ =
        sim::AddPackageList(plug_in_forms::kPackageList, sim::NewHiiDriver(&refusing_driver));
    Enter();
    OpenTab("Advanced");
    Activate("Plug-in Card");
  }

  static std::vector<uint8_t>& Stored() {
    return sim::FindVariable(u"Card", plug_in_forms::kFormsetGuid)->value;
  }

  EFI_HII_HANDLE package_ = nullptr;
};

TEST_F(DriverRows, WhatTheDriverRefusesDoesNotHappen) {
  Activate("Locked Page");
  EXPECT_FALSE(Shows("Never shown"));
  Activate("Card Details");
  Fill("Guarded", u"7");
  EXPECT_EQ(ValueOf("Guarded"), "1");
}

TEST_F(DriverRows, WideValuesAreRepairedAndSteppedAtTheirFullWidth) {
  Activate("Card Details");
  EXPECT_EQ(ValueOf("Mode"), "Slow");
  Fill("Stride", u"2500");
  Type(u"+");
  Press(SCAN_F10);
  Activate("Ok");
  EXPECT_THAT(std::span(Stored()).first(6), testing::ElementsAre(0, 3, 1, 1, 0xB8, 0x0B));
}

TEST_F(DriverRows, ARowThatRefreshesEverySecondDoes) {
  Activate("Card Details");
  Stored()[3] = 42;
  rig().RunFor(1100);
  EXPECT_EQ(ValueOf("Reading"), "42");
}

TEST_F(DriverRows, ReplacedFormsKeepThePlaceAndRemovedOnesLeadBack) {
  Activate("Card Details");
  Focus("Stride");
  rig().Call([this] { sim::UpdatePackageList(package_, plug_in_forms::kPackageList); });
  EXPECT_EQ(Focused(), "Stride");

  // Also with a list open on the page that goes.
  Activate("Mode");
  rig().Call([this] { sim::RemovePackageList(package_); });
  EXPECT_EQ(Focused(), "CPU Configuration");
  EXPECT_FALSE(Shows("Plug-in Card"));
  EXPECT_TRUE(rig().MatchesFullRepaint());
}

TEST(NumberPrompt, FillsTheFirstIntegerConversionAndNothingElse) {
  const std::pair<const char16_t*, const char16_t*> kCases[] = {
      {u"Boot Option #%d", u"Boot Option #12"},
      {u"%s %03d %d%", u"%s 012 %d%"},
      {u"Slot %X", u"Slot C"},
      {u"100%", u"100%"},
      {u"%999999999d", u"%999999999d"},
  };
  for (const auto& [prompt, expected] : kCases) EXPECT_EQ(NumberPrompt(prompt, 12), expected);
}

}  // namespace
