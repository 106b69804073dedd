#include "app/favorites/tree_map.h"

#include <algorithm>

#include "app/form_rows/pages.h"
#include "app/items/navigation.h"
#include "app/items/widgets.h"
#include "app/kit/styles.h"
#include "app/per_run.h"
#include "core/hii_strings.h"
#include "generated/strings.h"
#include "toolkit/containers/vertical_list.h"

namespace {

constexpr int kPadding = 8;
constexpr int kTabsWidth = 150;
constexpr int kHelpHeight = 60;
constexpr int kTreeLeft = kTabsWidth + 2 * kPadding + kPadding;
constexpr int kTreeWidth = kTreeMapWidth - kTreeLeft - kPadding;
constexpr int kListTop = kTreeMapTitleHeight + kPadding;
constexpr int kHelpTop = kTreeMapHeight - kHelpHeight;
constexpr int kListHeight = kHelpTop - kListTop - kPadding;

constexpr ITEM_PROPERTY_TEMPLATE kFormTab[] = {kListEntry, Size(kTabsWidth, 34),
                                               Font(theme::kMediumFont),
                                               Set(Attr::kAccentColor, theme::kAccent)};

constexpr ITEM_PROPERTY_TEMPLATE kCandidate[] = {
    Width(kTreeWidth),
    FitHeight(),
    FontSize(theme::kBodySize),
    Flowing(0, 0, 0, 3),
    FocusBackground(theme::kFocusTint),
    HoverBackground(theme::kHoverTint),
    Set(Attr::kCollapsedIconId, IMG_TREE_COLLAPSED),
    Set(Attr::kExpandedIconId, IMG_TREE_EXPANDED),
    Set(Attr::kNodeHoverIconId, IMG_TREE_ADD),
    Set(Attr::kNodeHoverIconIdHot, IMG_TREE_ADD_HOVER)};

constexpr auto ToggleIcons(uint16_t normal, uint16_t focused, uint16_t hover) {
  return ITEM_PROPERTY_TEMPLATE({Attr::kIconId, normal}, {Attr::kIconIdFocused, focused},
                                {Attr::kIconIdHover, hover}, {Attr::kIconIdFocusedHover, focused});
}
constexpr auto kExpandIcons =
    ToggleIcons(IMG_EXPAND_ALL, IMG_EXPAND_ALL_FOCUS, IMG_EXPAND_ALL_HOVER);
constexpr auto kCollapseIcons =
    ToggleIcons(IMG_COLLAPSE_ALL, IMG_COLLAPSE_ALL_FOCUS, IMG_COLLAPSE_ALL_HOVER);

struct TreeMap {
  Ref<ITEM_NODE> tabs;  // Each is tagged with its form's id.
  Ref<ITEM_NODE> tree;
  Ref<ITEM_NODE> toggle;
  Ref<ITEM_NODE> help_line;
  Callback<void(MY_FAV_RECORD)> on_pick;
  const FORM_PAGE* shown_form = nullptr;
  bool all_expanded = false;
  std::u16string help;
};
PerRun<TreeMap> map;

// --- The tree ---

void ShowHelp(std::u16string help) {
  map->help = std::move(help);
  UpdateItems(*map->help_line);
}

void OnFavoriteCandidateEvent(MY_FAV_RECORD question, const ItemEvent& event) {
  if (event.kind == ITEM_EVENT_KIND::kActivate) map->on_pick(question);
  if (event.kind != ITEM_EVENT_KIND::kRowFocus) return;
  const std::optional<RowControl> row = FindFavoriteRow(question);
  ShowHelp(row ? row->Help() : u"");
}

bool IsCandidate(const FORM_CONTROL& control) {
  return control.prompt_id != 0 && control.kind != FORM_CTL_PROMPT_LINE &&
         control.kind != FORM_CTL_TEXT && control.kind != FORM_CTL_SUBTITLE;
}

// The form whose questions go under the control's node, or null.
const FORM_PAGE* SubFormOf(const FORM_CONTROL& control) {
  const FORM_PAGE* page = control.IsPageLink() ? GetPageRecord(control.destination_page) : nullptr;
  const bool listed =
      page != nullptr && IsBoardPage(*page) && IsShowablePage(*page) && !NeedsItsLink(*page);
  return listed ? page : nullptr;
}

// `path` holds the forms above `page`. Links may lead in a circle, and are not followed into those.
void AddFavoriteCandidates(ITEM_NODE& parent, const FORM_PAGE& page,
                           std::vector<PageNumber> path = {}) {
  path.push_back(page.number);
  for (const FORM_CONTROL* control : page.controls) {
    const std::optional<RowControl> row = FavoriteRowOf(*control);
    if (!row || !IsCandidate(*control)) continue;
    const Ref<ITEM_NODE> node =
        ITEM_TEMPLATE(ITEM_KIND::kTreeNode, {kCandidate})
            .Text(row->Prompt())
            .OnEvent([question = MY_FAV_RECORD::Of(*control)](const ItemEvent& event) {
              OnFavoriteCandidateEvent(question, event);
            });
    const FORM_PAGE* sub_form = SubFormOf(*control);
    if (sub_form != nullptr && std::ranges::count(path, sub_form->number) == 0) {
      AddFavoriteCandidates(*node, *sub_form, path);
    }
    AttachItemProperties(*node, {Set(Attr::kHasExpander, !node->children.empty())});
    AppendItemChild(parent, node);
  }
}

// The tree is back at its start, with every node open or every node closed.
void ShowTreeFromTop(bool all_expanded) {
  map->all_expanded = all_expanded;
  map->tree->WidgetAs<CVerticalListContainer>()->ScrollTo(0);
  ApplyItemProperties(*map->toggle, {all_expanded ? kCollapseIcons : kExpandIcons});
  map->toggle->MarkDirty(ITEM_DIRTY::kText);
  UpdateItems(*map->toggle);
}

void BuildFavoritesFormTree(const FORM_PAGE& page) {
  if (std::exchange(map->shown_form, &page) == &page) return;
  RemoveItemChildren(*map->tree);
  AddFavoriteCandidates(*map->tree, page);
  UpdateItems(*map->tree);
  ShowTreeFromTop(false);
  ShowHelp(u"");
}

// --- The buttons ---

void ToggleExpandAll() {
  const bool expand = !map->all_expanded;
  map->tree->view()->NotifyTree(expand ? VIEW_ACTION::kExpand : VIEW_ACTION::kCollapse);
  ShowTreeFromTop(expand);
}

void FavoritesPageUp() { map->tree->view()->OnKey(KEY_ACTION::kPageUp); }
void FavoritesPageDown() { map->tree->view()->OnKey(KEY_ACTION::kPageDown); }

std::u16string ToggleText() {
  return GetHiiString(map->all_expanded ? STR_COLLAPSE_ALL : STR_EXPAND_ALL);
}

// The tree follows the focus among the tabs; Enter or a click goes on into it.
void OnFavoritesFormTabSelect(const FORM_PAGE& page, const ItemEvent& event) {
  if (event.kind == ITEM_EVENT_KIND::kFocusIn) BuildFavoritesFormTree(page);
  if (event.kind == ITEM_EVENT_KIND::kActivate) FocusItem(*map->tree);
}

ITEM_TEMPLATE BuildFormTabs() {
  ITEM_TEMPLATE tabs = VerticalListItem(
      {Box(kPadding, kListTop, kTabsWidth, kListHeight), Set(Attr::kSelectionEnabled)});
  for (const FORM_PAGE* page : ListMenuPages()) {
    if (!IsBoardPage(*page) || page->form_id == kFormFavorites) continue;
    tabs.Holding(
        {ButtonItem(GetPageTitle(*page), {}, {kFormTab})
             .Tag(page->form_id)
             .OnEvent([page](const ItemEvent& event) { OnFavoritesFormTabSelect(*page, event); })});
  }
  return tabs;
}

}  // namespace

ITEM_TEMPLATE BuildTreeMap(Callback<void(MY_FAV_RECORD)> on_pick) {
  constexpr int kButtonSize = 28;
  constexpr int kPageDownLeft = kTreeMapWidth - kButtonSize;
  constexpr int kPageUpLeft = kPageDownLeft - kButtonSize - 6;
  constexpr int kToggleLeft = kPageUpLeft - 170;
  constexpr int kHelpLeft = 2 * kPadding + theme::kIconSize + 10;

  *map = {};
  map->on_pick = on_pick;
  map->tabs = BuildFormTabs();
  map->tree = VerticalListItem({Box(kTreeLeft, kListTop, kTreeWidth, kListHeight), Stacked(0, 3)});
  map->toggle =
      ButtonItem(ToggleText, ToggleExpandAll, {kIconButton, kExpandIcons, At(kToggleLeft, 2)});
  map->help_line = TextItem(
      [] { return map->help; },
      {kParagraph, FontSize(theme::kHelpSize), TextColor(theme::kSoftText),
       Box(kHelpLeft, kHelpTop + 11, kTreeMapWidth - kHelpLeft - kPadding, kHelpHeight - 12)});

  return PageItem({kGroupingPage, Size(kTreeMapWidth, kTreeMapHeight)})
      .Holding({
          TextItem(STR_TREE_MAP, {kTitleText, Box(0, 0, kToggleLeft, kButtonSize)}),
          PageItem({kCard, Box(0, kTreeMapTitleHeight, kTreeMapWidth,
                               kTreeMapHeight - kTreeMapTitleHeight)}),
          ColorItem(theme::kHairline, {Box(kTreeLeft - kPadding, kTreeMapTitleHeight, 1,
                                           kHelpTop - kTreeMapTitleHeight)}),
          ColorItem(theme::kHairline, {Box(0, kHelpTop, kTreeMapWidth, 1)}),
          ImageItem(IMG_HELP,
                    {Box(2 * kPadding, kHelpTop + 10, theme::kIconSize, theme::kIconSize)}),
          map->help_line,
          map->tabs,
          map->tree,
          map->toggle,
          ButtonItem(u"", FavoritesPageUp,
                     {Pictures(IMG_PAGE_UP, IMG_PAGE_UP_ACTIVE),
                      Box(kPageUpLeft, 0, kButtonSize, kButtonSize)}),
          ButtonItem(u"", FavoritesPageDown,
                     {Pictures(IMG_PAGE_DOWN, IMG_PAGE_DOWN_ACTIVE),
                      Box(kPageDownLeft, 0, kButtonSize, kButtonSize)}),
      });
}

void ShowFavoritesFormTab(EFI_FORM_ID form_id) {
  const ITEM_NODE* tab = FindItemByTag(*map->tabs, form_id);
  if (tab != nullptr && FocusItem(*tab)) FocusItem(*map->tree);
}
