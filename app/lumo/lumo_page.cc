#include "app/lumo/lumo_page.h"

#include "app/advanced/advanced_page.h"
#include "app/board/tuning_profile.h"
#include "app/dialogs/boot_menu_popup.h"
#include "app/fan/fan_settings.h"
#include "app/items/navigation.h"
#include "app/items/widgets.h"
#include "app/kit/page_frame.h"
#include "app/lumo/boot_card.h"
#include "app/lumo/memory_card.h"
#include "app/lumo/status_cards.h"
#include "app/lumo/tuning_card.h"
#include "app/per_run.h"
#include "app/session/hot_keys.h"
#include "forms/browser.h"
#include "generated/strings.h"

namespace {

// Two columns of what the board is and does, and a third of what the user may choose.
constexpr int kTop = kPageBodyTop + kCardGap;
constexpr int kWidth = 332;
constexpr int kLeft = 16;
constexpr int kMiddle = kLeft + kWidth + kCardGap;
constexpr int kRight = kMiddle + kWidth + kCardGap;
constexpr int kRightWidth = kDesignWidth - kLeft - kRight;

constexpr CardPlace kInformation = {kLeft, kTop, kWidth, 190};
constexpr CardPlace kTemperature = {kMiddle, kTop, kWidth, 190};
constexpr CardPlace kMemory = {kLeft, kTop + 202, kWidth, 164};
constexpr CardPlace kSata = {kMiddle, kTop + 202, kWidth, 164};
constexpr CardPlace kFans = {kLeft, kTop + 378, 2 * kWidth + kCardGap, 225};
constexpr CardPlace kTuning = {kRight, kTop, kRightWidth, 218};
constexpr CardPlace kBoot = {kRight, kTop + 230, kRightWidth, 311};
constexpr CardPlace kBootAlone = {kRight, kTop, kRightWidth, 541};
constexpr CardPlace kBootMenu = {kRight, kTop + 553, kRightWidth, 50};

struct LumoPage {
  Ref<ITEM_NODE> root;
  Ref<ITEM_NODE> tuning_card;
  bool boot_card_alone = false;
};
PerRun<LumoPage> lumo;

void OnSwitchAllButton() {
  lumo->boot_card_alone = !lumo->boot_card_alone;
  PlaceBootCard(lumo->boot_card_alone ? kBootAlone : kBoot);
  UpdateItems(*lumo->tuning_card);
}

ITEM_TEMPLATE BuildBootMenuButton() {
  const auto [x, y, width, height] = kBootMenu;
  return ButtonItem(STR_BOOT_MENU_BUTTON, OpenBootMenuPopup,
                    {kPushButton, Box(x, y, width, height), Frame(2 * theme::kCornerRadius),
                     Font(theme::kMediumFont)});
}

Ref<ITEM_NODE> BuildLumoPage() {
  lumo->tuning_card =
      BuildTuningCard(kTuning).State([] { return ShownIf(!lumo->boot_card_alone); });
  return PageItem({kScreenPage, Navigation(NavigationMode::kRing)})
      .OnShown(BuildLumoBootList)
      .Holding({
          PageHeader(STR_LUMO_MODE, {LanguageButton(), SearchButton()}),
          BuildInformationCard(kInformation),
          BuildTemperatureCard(kTemperature),
          BuildMemoryCard(kMemory),
          BuildSataCard(kSata),
          BuildFanCard(kFans),
          lumo->tuning_card,
          BuildBootCard(kBoot, OnSwitchAllButton),
          BuildBootMenuButton(),
          PageFooter({FooterButton(STR_DEFAULT_BUTTON, LoadDefaultsKey),
                      FooterButton(STR_SAVE_AND_EXIT_BUTTON, ConfirmSaveAndExitKey),
                      FooterButton(STR_ADVANCED_MODE_BUTTON, ShowAdvancedModePage)}),
      });
}

}  // namespace

ITEM_NODE* LumoModePage() { return lumo->root.get(); }

void ShowLumoModePage() {
  if (!SendFormHandles.empty()) return;
  if (!lumo->root) lumo->root = BuildLumoPage();
  ShowAsCurrentPage(LumoModePage());
  ReloadLumoSettings();
  FocusItem(*lumo->tuning_card);
}

void ShowAdvancedModePage() {
  UpdateFanSpinners(false);
  StoreLumoSettings();
  ReturnToAdvancedModePage();
}

void StoreLumoSettings() {
  StoreLumoTuningProfile();
  StoreLumoBootOrder();
}

void ReloadLumoSettings() {
  SyncMemoryProfileSetting();
  SyncFanVariables();
  ReadLumoRotationRange();
  UpdateMemoryProfileText(false);
  BuildLumoBootList();
  StartStatusCards();
}
