#include "update/utility/method_popup.h"

#include "app/items/navigation.h"
#include "app/kit/popup.h"
#include "app/per_run.h"
#include "generated/strings.h"
#include "update/browser/browser_page.h"
#include "update/internet_page.h"
#include "update/utility/choice_tile.h"

namespace {

struct MethodPopup {
  TileChoice choice;
  Ref<ITEM_NODE> tree;
};
PerRun<MethodPopup> popup;

void SelectStorageMethod() { ReturnToCurrentPage(); }

void SelectInternetMethod() {
  if (!EnsureNetworkStackEnabled()) return;
  ReturnToCurrentPage();
  OpenInternetUpdatePage();
}

void ConfirmUpdateMethod() { popup->choice.Confirm(); }

Ref<ITEM_NODE> BuildUpdateMethodPage() {
  constexpr PopupLayout kLayout = {.top = 216, .height = 336};
  constexpr int kTileGap = 17;
  constexpr int kTileTop = kLayout.content_top() + 44;
  constexpr int kMiddle = kLayout.left + kLayout.width / 2;
  TileChoice& choice = popup->choice;
  return PopupItem(kLayout, STR_METHOD_TITLE)
      .OnEvent(IgnoreHotKeys)
      .Holding({
          TextItem(STR_SELECT_METHOD, {kParagraph, kLayout.Line(0, 36)}),
          choice.Tile(STR_VIA_STORAGE, IMG_VIA_STORAGE, SelectStorageMethod,
                      At(kMiddle - kTileGap / 2 - TileChoice::kTileWidth, kTileTop)),
          choice.Tile(STR_VIA_INTERNET, IMG_VIA_INTERNET, SelectInternetMethod,
                      At(kMiddle + kTileGap / 2, kTileTop)),
          LastButton(kLayout, STR_NEXT, ConfirmUpdateMethod),
      });
}

}  // namespace

void ShowUpdateMethodPopup() {
  popup->choice.Clear();
  popup->tree = BuildUpdateMethodPage();
  ShowItemTree(popup->tree.get());
}
