#include "app/advanced/advanced_page.h"

#include "app/advanced/form_tab.h"
#include "app/advanced/hardware_monitor.h"
#include "app/board/board_info.h"
#include "app/dialogs/change_review.h"
#include "app/form_rows/pages.h"
#include "app/items/navigation.h"
#include "app/items/widgets.h"
#include "app/kit/page_frame.h"
#include "app/per_run.h"
#include "app/session/exit_actions.h"
#include "app/session/hot_keys.h"
#include "core/state.h"
#include "forms/browser.h"
#include "forms/changes.h"
#include "generated/strings.h"
#include "toolkit/input/focus_chain.h"
#include "toolkit/loop/input_manager.h"

namespace {

struct MenuEntry {
  PageNumber top_page = kNoPage;
  // The pages that were opened under this entry, from the top page down to the one it returns to.
  std::vector<PageNumber> trail;
  Ref<ITEM_NODE> button;
};

struct AdvancedPage {
  Ref<ITEM_NODE> root;
  Ref<ITEM_NODE> tab_area;
  Ref<ITEM_NODE> help_line;
  std::vector<MenuEntry> menu;
  MenuEntry* current_entry = nullptr;  // Null when no entry leads to the page shown.
  Ref<ITEM_NODE> current_tab;
  RowKey help_row;
  bool marking_entry = false;  // A menu button is being focused only to show it as selected.
};
PerRun<AdvancedPage> advanced;

bool HasKeyboard() { return advanced->root && CurrentTree == advanced->root.get(); }

FormTab* CurrentTab() {
  return advanced->current_tab ? &FormTab::Of(*advanced->current_tab) : nullptr;
}

// --- The menu bar ---

MenuEntry* FindMenuEntry(PageNumber top_page) {
  const auto entry = std::ranges::find(advanced->menu, top_page, &MenuEntry::top_page);
  return entry != advanced->menu.end() ? &*entry : nullptr;
}

std::vector<PageNumber> TrailTo(const FORM_PAGE& page) {
  if (IsTopLevelPage(page)) return {page.number};
  std::vector<PageNumber> trail = TrailTo(*GetPageRecord(page.parent));
  trail.push_back(page.number);
  return trail;
}

bool IsBrowsingFavorites() {
  const MenuEntry* entry = advanced->current_entry;
  return entry != nullptr && IsBoardForm(*GetPageRecord(entry->top_page), kFormFavorites);
}

// A page belongs to the entry of its top-level form, unless it was reached from the favourites.
void SetMenuEntryPageNumber(const FORM_PAGE& page, bool by_link) {
  if (by_link && IsBrowsingFavorites() && !IsTopLevelPage(page)) {
    std::vector<PageNumber>& trail = advanced->current_entry->trail;
    trail.erase(std::ranges::find(trail, page.number), trail.end());
    trail.push_back(page.number);
    return;
  }
  advanced->current_entry = FindMenuEntry(TopLevelPageOf(page).number);
  if (advanced->current_entry != nullptr) advanced->current_entry->trail = TrailTo(page);
}

std::vector<PageNumber> CurrentTrail() {
  if (advanced->current_entry != nullptr) return advanced->current_entry->trail;
  return CurrentTab() != nullptr ? TrailTo(CurrentTab()->page()) : std::vector<PageNumber>();
}

std::u16string BuildPagePath() {
  std::u16string path;
  for (const PageNumber page : CurrentTrail()) {
    if (!path.empty()) path += u'\\';
    path += GetPageTitle(*GetPageRecord(page));
  }
  return path;
}

void SelectMenuTab() {
  if (advanced->current_entry == nullptr) return;
  advanced->marking_entry = true;
  SetKeyboardFocus(advanced->current_entry->button->view());
  advanced->marking_entry = false;
}

// --- Tabs ---

void OnRowFocusChange(const RowControl* row) {
  advanced->help_row = row != nullptr ? RowKey::Of(row->control) : RowKey();
  if (row != nullptr && CurrentTab() != nullptr) CurrentTab()->RememberRow(advanced->help_row);
  if (advanced->help_line->view() != nullptr) UpdateItems(*advanced->help_line);
}

std::u16string HelpText() {
  const ITEM_NODE* row = CurrentTab() != nullptr
                             ? FindControlRow(CurrentTab()->row_list(), advanced->help_row)
                             : nullptr;
  return row != nullptr ? GetRowControl(*row).Help() : u"";
}

void OnBackRowSelect() { GoBackOrConfirmExit(); }

Ref<ITEM_NODE> FindTabByPageIndex(PageNumber page) {
  for (const Ref<ITEM_NODE>& tab : advanced->tab_area->children) {
    if (FormTab::Of(*tab).page().number == page) return tab;
  }
  return nullptr;
}

Ref<ITEM_NODE> FindOrBuildTab(const FORM_PAGE& page) {
  if (Ref<ITEM_NODE> tab = FindTabByPageIndex(page.number)) return tab;
  Ref<ITEM_NODE> tab = FormTab::Build(page, {OnRowFocusChange, OnBackRowSelect, BuildPagePath});
  AppendItemChild(*advanced->tab_area, tab);
  return tab;
}

// With no row to take it, the focus rests on the menu entry.
void FocusCurrentTab() {
  if (!HasKeyboard() || CurrentTab() == nullptr) return;
  SelectMenuTab();
  CurrentTab()->Focus();
}

void StopTabAnimations() {
  for (const Ref<ITEM_NODE>& tab : advanced->tab_area->children) {
    if (auto* page = tab->WidgetAs<CPageContainer>()) page->StopShowAnimation();
  }
}

void AnimateTabSwitch(const ITEM_NODE& previous) {
  if (auto* page = previous.WidgetAs<CPageContainer>()) {
    page->StartShowAnimation(CPageContainer::Transition::kFadeOut);
  }
  advanced->current_tab->WidgetAs<CPageContainer>()->StartShowAnimation();
}

void OpenFormPage(const FORM_PAGE& page) {
  if (HasKeyboard()) CommitPendingEdit();
  StopTabAnimations();
  const Ref<ITEM_NODE> tab = FindOrBuildTab(page);
  if (CurrentTab() != nullptr && advanced->current_tab != tab) CurrentTab()->SetShown(false);
  advanced->current_tab = tab;
  CurrentFormPage = page.number;

  CurrentTab()->BindFormRows();
  CurrentTab()->SetShown(true);
  if (advanced->tab_area->view() == nullptr) return;
  ApplyItemDirtyFlags(*tab);
  tab->view()->BringToFront();
  if (HasKeyboard()) RegisterFocusableItems(*tab);
  if (CurrentPage == advanced->root.get()) CurrentItem = nullptr;
  FocusCurrentTab();
}

void OnMenuEntrySelect(MenuEntry& entry) {
  if (advanced->marking_entry) return;
  std::erase_if(entry.trail, [](PageNumber page) { return !GetPageRecord(page)->IsLive(); });
  if (entry.trail.empty()) return;
  const Ref<ITEM_NODE> previous = advanced->current_tab;
  advanced->current_entry = &entry;
  OpenFormPage(*GetPageRecord(entry.trail.back()));
  if (previous && previous != advanced->current_tab && TestSetupByte448()) {
    AnimateTabSwitch(*previous);
  }
}

void OpenFormByKey(uint32_t number, bool by_link) {
  const FORM_PAGE* page = GetPageRecord(number);
  if (!advanced->root || page == nullptr || !IsShowablePage(*page)) return;
  SetMenuEntryPageNumber(*page, by_link);
  OpenFormPage(*page);
}

// The nearest page above the one shown that still exists.
std::optional<PageNumber> FindWayBack() {
  std::vector<PageNumber> trail = CurrentTrail();
  while (trail.size() > 1) {
    trail.pop_back();
    if (IsShowablePage(*GetPageRecord(trail.back()))) return trail.back();
  }
  return std::nullopt;
}

void OpenStartPage() {
  const std::vector<const FORM_PAGE*> candidates = {
      SetupStartPage != 0 ? GetPageRecord(SetupStartPage) : nullptr, FindPageByFormId(kFormMain),
      advanced->menu.empty() ? nullptr : GetPageRecord(advanced->menu.front().top_page)};
  for (const FORM_PAGE* page : candidates) {
    if (page != nullptr && IsShowablePage(*page)) return OpenFormByKey(page->number, false);
  }
}

// Rows are rebuilt and hidden under the focus. It must not fall to the first menu entry, which
// would open its form.
void KeepFocusInTab() {
  const CView* focus = GetFocusChain().current();
  if (focus == nullptr || !focus->GetEnabled()) FocusCurrentTab();
}

// Back from a popup that the header or the footer opened, the user wants the rows again.
void OnPageShown() {
  const CView* focus = GetFocusChain().current();
  if (focus == nullptr || !focus->IsWithin(advanced->tab_area->view())) FocusCurrentTab();
}

void OnPageTimer() {
  if (CurrentTab() == nullptr) return;
  RefreshTimedControls(CurrentTab()->row_list());
  KeepFocusInTab();
}

// --- The frame ---

constexpr int kMenuBarHeight = 41;

constexpr ITEM_PROPERTY_TEMPLATE kMenuButton[] = {Height(kMenuBarHeight),
                                                  Font(theme::kMediumFont),
                                                  FontSize(15),
                                                  AlignLegend(Align::kStart),
                                                  Set(Attr::kFaceFitBoth),
                                                  Set(Attr::kActivateOnFocus),
                                                  TextColor(theme::kMutedText),
                                                  HoverText(theme::kText),
                                                  FocusText(theme::kAccent),
                                                  Set(Attr::kAccentColor, theme::kAccent),
                                                  Set(Attr::kImageIdFocused, IMG_MENU_MARK),
                                                  Set(Attr::kImageIdFocusedHover, IMG_MENU_MARK)};

ITEM_TEMPLATE BuildMenuBarEntries() {
  for (const FORM_PAGE* page : ListMenuPages()) {
    advanced->menu.push_back({page->number, {page->number}, nullptr});
  }
  ITEM_TEMPLATE bar = HorizontalListItem(
      {Box(28, 0, kTabWidth - 44, kMenuBarHeight), Stacked(0, 34), Set(Attr::kSelectionEnabled)});
  for (MenuEntry& entry : advanced->menu) {
    entry.button = ButtonItem([&entry] { return GetPageTitle(*GetPageRecord(entry.top_page)); },
                              [&entry] { OnMenuEntrySelect(entry); }, {kMenuButton});
    bar.Holding({entry.button});
  }
  return bar;
}

// Left and right anywhere in here move along the menu bar.
ITEM_TEMPLATE BuildFormArea() {
  constexpr int kHelpTop = kMenuBarHeight + kTabHeight + 8;
  constexpr int kAreaHeight = kPageBodyBottom - kPageBodyTop;
  advanced->tab_area = PageItem(
      {kGroupingPage, Box(0, kMenuBarHeight, kTabWidth, kTabHeight), Set(Attr::kClipChildren)});
  advanced->help_line =
      TextItem(HelpText, {kParagraph, FontSize(theme::kHelpSize), TextColor(theme::kSoftText),
                          Box(58, kHelpTop + 13, 760, kAreaHeight - kHelpTop - 12)});
  return ITEM_TEMPLATE(ITEM_KIND::kSetupPage, {Box(0, kPageBodyTop, kTabWidth, kAreaHeight)})
      .Holding({
          ColorItem(theme::kHairline, {Box(0, kMenuBarHeight - 1, kTabWidth + 1, 1)}),
          BuildMenuBarEntries(),
          advanced->tab_area,
          ColorItem(theme::kHairline, {Box(0, kHelpTop, kTabWidth + 1, 1)}),
          ImageItem(IMG_HELP, {Box(28, kHelpTop + 12, theme::kIconSize, theme::kIconSize)}),
          advanced->help_line,
      });
}

ITEM_TEMPLATE BuildHeader() {
  return PageHeader(
      STR_ADVANCED_MODE,
      {
          LanguageButton(),
          HeaderButton(STR_FAVORITES_BUTTON, IMG_FAVORITES, IMG_FAVORITES_ACTIVE, OpenFavoritesKey)
              .Tooltip(STR_FAVORITES_TOOLTIP),
          HeaderButton(STR_FAN_CONTROL_BUTTON, IMG_FAN_CONTROL, IMG_FAN_CONTROL_ACTIVE,
                       OpenFanPageKey)
              .Tooltip(STR_FAN_CONTROL_TOOLTIP),
          HeaderButton(STR_HOT_KEYS, IMG_HOT_KEYS, IMG_HOT_KEYS_ACTIVE, ShowGeneralHelp)
              .Tooltip(STR_HOT_KEYS_TOOLTIP),
          SearchButton(),
      });
}

Ref<ITEM_NODE> BuildAdvancedPageFrame() {
  return PageItem({kScreenPage})
      .OnShown(OnPageShown)
      .OnTimer(OnPageTimer)
      .OnCancel(OnEscapeKey)
      .Holding({
          BuildFormArea(),
          BuildHardwareMonitorPanel(),
          BuildHeader(),
          PageFooter(
              {FooterButton(STR_LAST_MODIFIED_BUTTON, OnLastModifiedButton),
               FooterButton(STR_LUMO_MODE_BUTTON, ToggleLumoMode).OnlyIf(SendFormHandles.empty())}),
      });
}

}  // namespace

void BuildAdvancedModePage() {
  advanced->root = BuildAdvancedPageFrame();
  // Its links hang the drivers' formsets below it, which has to be known before any is opened.
  if (const FORM_PAGE* page = FindPageByFormId(kFormAdvanced)) ListRowControls(*page);
  OpenStartPage();
}

ITEM_NODE* AdvancedModePage() { return advanced->root.get(); }

void ReturnToAdvancedModePage() {
  if (CurrentTab() != nullptr) CurrentTab()->BindFormRows();
  ShowAsCurrentPage(AdvancedModePage());
}

void GoToFormRow(RowKey row) {
  const FORM_PAGE* page = GetPageRecord(row.page);
  if (!advanced->root || page == nullptr || !IsShowablePage(*page)) return;
  ReturnToAdvancedModePage();
  FormTab::Of(*FindOrBuildTab(*page)).RememberRow(row);
  OpenFormByKey(row.page, false);
}

void RefreshFormRows() {
  if (CurrentTab() != nullptr) CurrentTab()->BindFormRows();
  RefreshOpenPages();
  KeepFocusInTab();
}

void GoToFormPage(uint32_t page) { OpenFormByKey(page, true); }

EFI_STATUS GoBackOrConfirmExit() {
  if (!advanced->root) return EFI_UNSUPPORTED;
  if (const std::optional<PageNumber> parent = FindWayBack()) {
    GoToFormPage(*parent);
    return EFI_UNSUPPORTED;
  }
  ConfirmReturnToFrontPage();
  return EFI_SUCCESS;
}

// The forms engine calls the next three while its tables are in the middle of a change. The rows
// hold copies of their controls, so they can wait for the end of the pass.

void BuildFormRows(uint32_t first_page, uint32_t end_page) {
  if (first_page <= CurrentFormPage && CurrentFormPage < end_page) RebindFormPages();
}

void RebindFormPages() {
  if (advanced->root) PageShowPending = true;
}

void DropFormTab(uint32_t /*page*/) { RebindFormPages(); }

void OnControlRefreshed(const FORM_CONTROL& /*control*/) { RefreshOpenPages(); }

void ShowPendingPage() {
  if (!advanced->root) return;
  if (CurrentTab() != nullptr && !CurrentTab()->page().IsLive()) {
    RemovedCurrentPage.reset();
    const std::optional<PageNumber> parent = FindWayBack();
    parent ? GoToFormPage(*parent) : OpenStartPage();
  }
  for (const Ref<ITEM_NODE>& tab : std::vector(advanced->tab_area->children)) {
    const bool gone = !FormTab::Of(*tab).page().IsLive();
    if (gone && tab != advanced->current_tab) RemoveItemChild(*advanced->tab_area, *tab);
  }
  RefreshFormRows();
}
