// Editing the reference board's forms in Advanced mode.

#include <gmock/gmock.h>

#include "app/advanced/advanced_page.h"
#include "app/items/navigation.h"
#include "core/boot/order.h"
#include "platform/firmware.h"
#include "platform/protocols/image_provider.h"
#include "platform/uefi/hii.h"
#include "tests/host/app/setup_rig.h"
#include "tests/host/firmware/firmware.h"
#include "toolkit/elements/text_label.h"
#include "toolkit/screen.h"
#include "toolkit/text/fonts.h"
#include "toolkit/text/text_block.h"
#include "toolkit/widgets/combo_box.h"

namespace {

using AdvancedMode = SetupTest;
using testing::ElementsAre;
using testing::IsSupersetOf;

TEST_F(AdvancedMode, OpensOnMainWithTheHelpOfItsFirstQuestion) {
  Enter();
  EXPECT_THAT(Texts(), IsSupersetOf({"My Favorites", "Main", "Tuning", "Advanced", "Monitor",
                                     "Boot", "Tools", "Exit", "Hardware Monitor", "BIOS Version"}));
  EXPECT_EQ(Focused(), "System Language");
  EXPECT_EQ(ValueOf("System Date"), "03/05/2026");

  const std::vector<std::string> before = Texts();
  Press(SCAN_DOWN);
  EXPECT_EQ(Focused(), "Security");
  EXPECT_NE(Texts(), before);

  sim::state().time.Day = 6;
  rig().RunFor(2000);
  EXPECT_EQ(ValueOf("System Date"), "03/06/2026");
  EXPECT_TRUE(rig().MatchesFullRepaint());
}

TEST_F(AdvancedMode, ConditionsHideAndGreyRowsAtOnce) {
  Enter();
  OpenTab("Tuning");
  EXPECT_FALSE(Shows("Reference Clock"));
  Choose("Overclock Tuner", "Manual");
  Press(SCAN_DOWN);
  EXPECT_THAT(Focused(), testing::StartsWith("Reference Clock"));

  Choose("Automatic Overclocking", "Enabled");
  EXPECT_EQ(ValueItem("CPU Core Ratio")->widget()->GetState(), CONTROL_STATE::kDisabled);
  Focus("Memory Frequency");
  Press(SCAN_DOWN);
  EXPECT_EQ(Focused(), "Core Performance Boost");
  EXPECT_TRUE(rig().MatchesFullRepaint());
}

TEST_F(AdvancedMode, SubFormsOpenAndGoBackToTheirLink) {
  Enter();
  OpenTab("Advanced");
  Activate("PCI Express Configuration");
  Activate("Graphics Configuration");
  EXPECT_TRUE(Shows("Advanced\\PCI Express Configuration\\Graphics Configuration"));

  // A menu entry returns to the sub-form on which it was left.
  OpenTab("Boot");
  OpenTab("Advanced");
  EXPECT_EQ(Focused(), "Integrated Graphics");

  Press(SCAN_ESC);
  EXPECT_EQ(Focused(), "Graphics Configuration");
  Click("Advanced\\PCI Express Configuration");
  EXPECT_EQ(Focused(), "PCI Express Configuration");
  Press(SCAN_ESC);
  EXPECT_TRUE(Shows("Quit without saving?"));
  Activate("Cancel");
  EXPECT_EQ(Focused(), "PCI Express Configuration");
}

TEST_F(AdvancedMode, ARefusedOrAbandonedNumberLeavesTheOldOne) {
  Enter();
  OpenTab("Advanced");
  Activate("USB Configuration");
  const std::string prompt = "Device Power-up Delay (s)";
  Fill(prompt, u"41");
  EXPECT_TRUE(Shows("Invalid Input Range"));
  Press(SCAN_F10);  // No hot key gets past a message.
  Activate("Ok");
  EXPECT_EQ(Focused(), prompt);
  EXPECT_EQ(ValueOf(prompt), "5");

  Type(u"12");
  Press(SCAN_ESC);
  Press(SCAN_UP);
  EXPECT_EQ(ValueOf(prompt), "5");

  // What is still being typed counts for a hot key.
  Focus(prompt);
  Type(u"9");
  Press(SCAN_F10);
  EXPECT_TRUE(Shows(prompt + " [5]->[9]"));
}

TEST_F(AdvancedMode, WorksByPointerAlone) {
  Enter();
  Click("Advanced");
  rig().RunFor(500);
  Click("SATA Configuration");
  rig().Click(ValueItem("SATA Mode")->view());
  const CView* list = ValueItem("SATA Mode")->WidgetAs<CComboBoxControl>()->GetView();
  rig().Click(list->GetScreenX() + 20, list->GetScreenY() + 2 * list->GetHeight() + 15);
  EXPECT_EQ(ValueOf("SATA Mode"), "RAID");

  const CView* toggle = ValueItem("SATA6G_2")->view();
  rig().Click(toggle->GetScreenX() + 10, toggle->GetScreenY() + 10);
  EXPECT_EQ(ValueOf("SATA6G_2"), "1");
  Click("SMART Self Test");
  EXPECT_EQ(Focused(), "SMART Self Test");
  EXPECT_TRUE(rig().MatchesFullRepaint());
}

TEST_F(AdvancedMode, TabReachesTheHeaderAndTheFooterAndComesBack) {
  Enter();
  Press(SCAN_DOWN);
  Type(u"\t");
  EXPECT_EQ(FocusedItem()->node()->kind, ITEM_KIND::kClock);
  Press(SCAN_RIGHT);
  EXPECT_EQ(Focused(), "English");
  Type(u"\t");
  EXPECT_EQ(Focused(), "Last Modified");
  Type(u"\t");
  EXPECT_EQ(Focused(), "Security");
}

TEST_F(AdvancedMode, TheFaqPanelGoesWithTheFocus) {
  Enter();
  Type(u"\t\t");
  for (int i = 0; i < 2; ++i) Press(SCAN_RIGHT);
  Type(u"\r");
  EXPECT_TRUE(Shows("more answers"));
  Type(u"\t");
  EXPECT_FALSE(Shows("more answers"));
}

TEST_F(AdvancedMode, WorksWithoutTheImageProvider) {
  Prepare();
  const EFI_HANDLE provider = LocateHandles<IMAGE_PROVIDER_PROTOCOL>().front();
  gBS->UninstallProtocolInterface(provider, &IMAGE_PROVIDER_PROTOCOL::kGuid,
                                  LocateProtocol<IMAGE_PROVIDER_PROTOCOL>());
  Enter();
  for (const uint16_t key : {SCAN_F3, SCAN_ESC, SCAN_F7, SCAN_F7, SCAN_F10}) Press(key);
  Activate("Ok");
  EXPECT_TRUE(rig().finished());
}

// Without the forms there is only the black page, and escape still leaves it.
TEST_F(AdvancedMode, EscapeLeavesTheBlackPageOfAFailedStart) {
  Prepare();
  const EFI_HANDLE fonts = LocateHandles<EFI_HII_FONT_PROTOCOL>().front();
  gBS->UninstallProtocolInterface(fonts, &EFI_HII_FONT_PROTOCOL::kGuid,
                                  LocateProtocol<EFI_HII_FONT_PROTOCOL>());
  Enter();
  EXPECT_FALSE(Shows("Main"));
  Press(SCAN_F10);
  EXPECT_FALSE(rig().finished());
  Press(SCAN_ESC);
  EXPECT_TRUE(rig().finished());
}

const ITEM_NODE* FindItemOfKind(const ITEM_NODE& tree, ITEM_KIND kind) {
  if (tree.kind == kind) return &tree;
  for (const Ref<ITEM_NODE>& child : tree.children) {
    if (const ITEM_NODE* found = FindItemOfKind(*child, kind)) return found;
  }
  return nullptr;
}

// Fonts follow the display's height, which grows faster than its width on a 5:4 screen.
TEST_F(AdvancedMode, TheClockKeepsClearOfItsButtonOnATallerScreen) {
  Prepare(1280, 1024);
  sim::state().time.Hour = 20;
  sim::state().time.Minute = 8;
  Enter();
  const auto* clock = FindItemOfKind(*AdvancedModePage(), ITEM_KIND::kClock)->widget();
  const CView* button = nullptr;
  const CTextLabel* time = nullptr;
  for (const CView* view : clock->ContentView()->Children()) {
    const auto* label = static_cast<const CTextLabel*>(view->GetOwner());
    if (view->GetControl() != nullptr) {
      button = view;
    } else if (label->text().find(u':') != std::u16string::npos) {
      time = label;
    }
  }
  ASSERT_TRUE(button != nullptr && time != nullptr);
  const gfx::Paint paint = {.typeface = FindUiTypeface(time->style().font_key),
                            .text_size = static_cast<float>(time->style().font_size)};
  const int text_width = CTextBlock(time->text(), paint, {}).WidestLine();
  EXPECT_LE(text_width, time->GetView()->GetWidth()) << "so it would end in an ellipsis";
  EXPECT_GT(button->GetX(), time->GetView()->GetX() + text_width);
}

TEST_F(AdvancedMode, TheBootListsFollowEditsAndLeaveHiddenOptionsOut) {
  constexpr uint32_t kActiveAndHidden = 9;
  AddBootOption(1, u"One");
  AddBootOption(2, u"Secret", kActiveAndHidden);
  AddBootOption(3, u"Three");
  AddBootOption(4, u"Four");
  Enter();
  OpenTab("Boot");
  EXPECT_EQ(ValueOf("Boot Option #2"), "Three");
  EXPECT_FALSE(Shows("Boot Option #4"));

  Choose("Boot Option #3", "One");
  EXPECT_EQ(ValueOf("Boot Option #1"), "Four");
  EXPECT_EQ(Focused(), "Boot Option #3");
  EXPECT_THAT(CachedBootOrder(), ElementsAre(4, 2, 3, 1));
  Press(SCAN_END);
  EXPECT_EQ(Focused(), "One");

  Activate("Delete Options");
  Choose("Delete Boot Option", "Three");
  Activate("Ok");
  Press(SCAN_ESC);
  EXPECT_EQ(ValueOf("Boot Option #2"), "One");
  EXPECT_FALSE(Shows("Three"));
}

}  // namespace
