#include "app/advanced/form_tab.h"

#include "app/favorites/favorites.h"
#include "app/form_rows/pages.h"
#include "app/items/navigation.h"
#include "app/items/templates.h"
#include "app/items/widgets.h"
#include "app/kit/styles.h"

namespace {

enum : ItemTag { kRowList = 1 };

constexpr int kListX = 14;
constexpr int kListWidth = kRowWidth + 16;  // With room for the scroll bar.
constexpr int kTopMargin = 6;
constexpr int kBackRowHeight = 38;

ITEM_TEMPLATE BackRow(const FormTab::Owner& owner) {
  return PageItem({kGroupingPage, Box(kListX, kTopMargin, kRowWidth, kBackRowHeight)})
      .Holding({
          ButtonItem(owner.path, owner.go_back,
                     {kIconButton, Icon(IMG_BACK, IMG_BACK_ACTIVE), FontSize(theme::kBodySize),
                      Set(Attr::kButtonWidth, kRowWidth - 50), At(8, 3), Height(28)}),
          ColorItem(theme::kHairline, {Box(14, kBackRowHeight - 4, kRowWidth - 24, 1)}),
      });
}

}  // namespace

Ref<ITEM_NODE> FormTab::Build(const FORM_PAGE& page, const Owner& owner) {
  const bool is_sub_form = !IsTopLevelPage(page);
  const int list_top = kTopMargin + (is_sub_form ? kBackRowHeight : 0);
  return ITEM_TEMPLATE(ITEM_KIND::kPage, MakeRef<FormTab>(page, owner), BOUND_VALUE_TYPE::kNone,
                       {Box(0, 0, kTabWidth, kTabHeight), Background(theme::kPage)})
      .Holding({
          BackRow(owner).OnlyIf(is_sub_form),
          VerticalListItem({Box(kListX, list_top, kListWidth, kTabHeight - list_top)})
              .Tag(kRowList),
      });
}

ITEM_NODE& FormTab::row_list() const { return *FindItemByTag(*node(), kRowList); }

void FormTab::BindFormRows() {
  std::vector<RowControl> rows = ListRowControls(page_);
  if (IsBoardForm(page_, kFormFavorites)) BuildFavoriteRows(rows);
  BindControlRows(row_list(), std::move(rows), owner_.on_row_focus);
}

void FormTab::SetShown(bool shown) {
  shown_ = shown;
  node()->MarkDirty(ITEM_DIRTY::kState);
  if (node()->view() != nullptr) UpdateItems(*node());
}

bool FormTab::Focus() const {
  const ITEM_NODE* row = FindControlRow(row_list(), remembered_row_);
  return (row != nullptr && FocusItem(*row)) || FocusItem(row_list()) || FocusItem(*node());
}

CONTROL_STATE FormTab::State() { return ShownIf(shown_); }
