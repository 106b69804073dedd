#include "app/dialogs/change_review.h"

#include "app/dialogs/setting_changes.h"
#include "app/favorites/favorites.h"
#include "app/items/navigation.h"
#include "app/kit/popup.h"
#include "app/per_run.h"
#include "app/session/exit_actions.h"
#include "core/hii_strings.h"
#include "core/state.h"
#include "generated/strings.h"

namespace {

enum : ItemTag { kDefaultButton = 1 };

constexpr PopupLayout kLayout = {.top = 169, .height = 430};

struct Review {
  Ref<ITEM_NODE> popup;
  std::vector<std::u16string> lines;
};
PerRun<Review> review;

std::vector<std::u16string> ListedLines() {
  return review->lines.empty() ? std::vector{GetHiiString(STR_NO_CHANGES)} : review->lines;
}

ITEM_TEMPLATE ListPopup(EFI_STRING_ID title, EFI_STRING_ID text) {
  return PopupItem(kLayout, title)
      .Holding({
          TextItem(text, {kParagraph, kLayout.Line(0, 22)}),
          OptionListItem(ListedLines, {kOptionList, kLayout.Rest(30), Set(Attr::kLinesToRead)}),
      });
}

void Show(Ref<ITEM_NODE> popup, std::vector<std::u16string> lines) {
  *review = {std::move(popup), std::move(lines)};
  ShowItemTree(review->popup.get(), FindItemByTag(*review->popup, kDefaultButton)->source.get());
}

void SaveAndExitFromReview() {
  ReturnToCurrentPage();
  if (!SaveSettings()) return;
  if (!review->lines.empty()) WriteEventLog(review->lines);
  SaveMyFavorites();
  ResetPendingFlag = true;
  LeaveSetup();
}

Ref<ITEM_NODE> BuildReviewPopup() {
  return ListPopup(STR_SAVE_AND_RESET_TITLE, STR_SAVE_AND_RESET_QUESTION)
      .Holding({FirstButton(kLayout, STR_OK, SaveAndExitFromReview).Tag(kDefaultButton),
                LastButton(kLayout, STR_CANCEL, ReturnToCurrentPage)});
}

Ref<ITEM_NODE> BuildLastModifiedPopup() {
  return ListPopup(STR_LAST_MODIFIED_TITLE, STR_LAST_MODIFIED_TEXT)
      .Holding({LastButton(kLayout, STR_CANCEL, ReturnToCurrentPage).Tag(kDefaultButton)});
}

}  // namespace

void OpenChangeReview() { Show(BuildReviewPopup(), CollectSettingChanges()); }

void OnLastModifiedButton() { Show(BuildLastModifiedPopup(), ReadEventLog()); }
