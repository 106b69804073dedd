// F3: the tree map, from which questions are picked, beside the list of favourites.

#include <algorithm>

#include "app/advanced/advanced_page.h"
#include "app/favorites/favorites.h"
#include "app/favorites/tree_map.h"
#include "app/form_rows/pages.h"
#include "app/items/navigation.h"
#include "app/items/widgets.h"
#include "app/kit/popup.h"
#include "app/per_run.h"
#include "app/session/hot_keys.h"
#include "generated/strings.h"
#include "toolkit/containers/vertical_list.h"
#include "toolkit/widgets/deletable_entry.h"

namespace {

constexpr PopupLayout kLayout = {.top = 42, .height = 698, .left = 32, .width = 960};
constexpr int kTop = kLayout.top + 18;
constexpr int kPadding = 8;
constexpr int kColumnLeft = kLayout.left + kTreeMapWidth + 2 * kPadding;
constexpr int kColumnWidth = kLayout.right() - kColumnLeft;
constexpr int kListWidth = kColumnWidth - 2 * kPadding;

constexpr ITEM_PROPERTY_TEMPLATE kFavorite[] = {kListEntry, Size(kListWidth - 12, 28),
                                                Set(Attr::kDeleteIconId, IMG_DELETE),
                                                Set(Attr::kDeleteIconIdHot, IMG_DELETE_HOVER)};

struct FavoritesPopup {
  Ref<ITEM_NODE> root;
  Ref<ITEM_NODE> list;
};
PerRun<FavoritesPopup> popup;

// The favourites' own tab may be the one underneath.
void CloseFavoritesPopup() {
  ReturnToCurrentPage();
  RefreshFormRows();
}

// Forgets the question and drops its item. The focus goes to the next item, else to the one
// before, else back to the tree map.
void RemoveFocusedFavorite(ITEM_NODE& item, MY_FAV_RECORD question) {
  RemoveFavorite(question);
  const std::vector<Ref<ITEM_NODE>>& items = popup->list->children;
  const size_t index = std::find(items.begin(), items.end(), &item) - items.begin();
  RemoveItemChild(*popup->list, item);
  FocusItem(items.empty() ? *popup->root : *items[std::min(index, items.size() - 1)]);
}

void OnFavoriteListItemEvent(ITEM_NODE& item, MY_FAV_RECORD question, const ItemEvent& event) {
  if (event.number == CDeletableEntryControl::kRemove) {
    RemoveFocusedFavorite(item, question);
  } else if (const std::optional<RowControl> row = FindFavoriteRow(question)) {
    GoToFormRow(RowKey::Of(row->control));
  }
}

void AppendListItem(const RowControl& row) {
  ITEM_TEMPLATE item(ITEM_KIND::kDeletableEntry, {kFavorite});
  ITEM_NODE* node = Ref<ITEM_NODE>(item).get();
  item.Text(row.Prompt())
      .OnValue([node, question = MY_FAV_RECORD::Of(row.control)](const ItemEvent& event) {
        OnFavoriteListItemEvent(*node, question, event);
      });
  AppendItemChild(*popup->list, item);
}

void BuildFavoritesListItems() {
  std::vector<RowControl> rows;
  BuildFavoriteRows(rows);
  for (const RowControl& row : rows) AppendListItem(row);
}

void RebuildFavoritesList() {
  RemoveItemChildren(*popup->list);
  BuildFavoritesListItems();
  UpdateItems(*popup->list);
  popup->list->WidgetAs<CVerticalListContainer>()->ScrollTo(0);
}

void OnQuestionPicked(MY_FAV_RECORD question) {
  const std::optional<RowControl> row = FindFavoriteRow(question);
  if (!row || !AddFavorite(question)) return;
  AppendListItem(*row);
  UpdateItems(*popup->list);
  popup->list->WidgetAs<CVerticalListContainer>()->ShowLastRow();
}

void OnRecoverDefault() {
  RecoverDefaultFavorites();
  RebuildFavoritesList();
}

void OnDeleteAll() {
  DeleteAllFavorites();
  RebuildFavoritesList();
}

void BuildFavoritesPopup() {
  constexpr int kCardTop = kTop + kTreeMapTitleHeight;
  constexpr int kCardHeight = kTreeMapHeight - kTreeMapTitleHeight;
  constexpr int kFootTop = kTop + kTreeMapHeight + 12;
  constexpr int kButtonPitch = theme::kButtonHeight + 6;
  const auto button = [](int row, EFI_STRING_ID text, Callback<void()> action) {
    return ButtonItem(
        text, action,
        {kPushButton, Width(kColumnWidth), At(kColumnLeft, kFootTop + row * kButtonPitch)});
  };

  popup->list = VerticalListItem(
      {Box(kColumnLeft + kPadding, kCardTop + kPadding, kListWidth, kCardHeight - 2 * kPadding)});
  BuildFavoritesListItems();
  popup->root =
      PopupItem(kLayout)
          .OnCancel(CloseFavoritesPopup)
          .Holding({
              BuildTreeMap(OnQuestionPicked).With({At(kLayout.left, kTop)}),
              TextItem(STR_TREE_MAP_HELP,
                       {kParagraph, FontSize(theme::kHelpSize), TextColor(theme::kMutedText),
                        Box(kLayout.left, kFootTop + 6, kTreeMapWidth, 3 * kButtonPitch - 6)}),
              TextItem(STR_FAVORITES_LIST, {kTitleText, Box(kColumnLeft, kTop, kColumnWidth,
                                                            PopupLayout::kTitleHeight)}),
              PageItem({kCard, Box(kColumnLeft, kCardTop, kColumnWidth, kCardHeight)}),
              popup->list,
              button(0, STR_RECOVER_DEFAULT, OnRecoverDefault),
              button(1, STR_DELETE_ALL, OnDeleteAll),
              button(2, STR_FAVORITES_EXIT, CloseFavoritesPopup),
          });
}

}  // namespace

// Built anew each time, so it always has the present forms and language.
void OpenFavoritesKey() {
  if (!IsShown(AdvancedModePage())) return;
  BuildFavoritesPopup();
  ShowItemTree(popup->root.get());
  ShowFavoritesFormTab(kFormMain);
}
