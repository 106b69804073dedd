#include "forms/text/page_view.h"

#include <algorithm>

#include "core/hii_strings.h"
#include "core/hooks.h"
#include "core/screen/layout_defaults.h"
#include "core/setup_data.h"
#include "forms/lookups.h"
#include "forms/row_controls.h"
#include "generated/strings.h"
#include "platform/uefi/console.h"

namespace {

constexpr uint8_t kBarBackground = EFI_TEXT_ATTR(EFI_BLACK, EFI_BLUE);
constexpr uint8_t kPageBackground = EFI_TEXT_ATTR(EFI_BLACK, EFI_LIGHTGRAY);

// Both in the order of the kinds.
constexpr PANE_LAYOUT_ENTRY kWideLayout[] = {
    {{1, 3, 64, 26}, PaneKind::kControls, EFI_BLUE, kPageBackground},
    {{0, 0, 100, 1}, PaneKind::kTitle, EFI_WHITE, kBarBackground},
    {{67, 3, 32, 11}, PaneKind::kHelp, EFI_BLUE, kPageBackground},
    {{67, 16, 32, 13}, PaneKind::kKeyLegend, EFI_BLUE, kPageBackground},
    {{0, 1, 100, 1}, PaneKind::kTabs, EFI_LIGHTGRAY, kBarBackground},
    {{0, 30, 100, 1}, PaneKind::kBottomLine, EFI_LIGHTGRAY, kBarBackground},
};
constexpr PANE_LAYOUT_ENTRY kNarrowLayout[] = {
    {{1, 3, 51, 20}, PaneKind::kControls, EFI_BLUE, kPageBackground},
    {{0, 0, 80, 1}, PaneKind::kTitle, EFI_WHITE, kBarBackground},
    {{54, 3, 25, 9}, PaneKind::kHelp, EFI_BLUE, kPageBackground},
    {{54, 13, 25, 9}, PaneKind::kKeyLegend, EFI_BLUE, kPageBackground},
    {{0, 1, 80, 1}, PaneKind::kTabs, EFI_LIGHTGRAY, kBarBackground},
    {{0, 23, 80, 1}, PaneKind::kBottomLine, EFI_LIGHTGRAY, kBarBackground},
};

// What the root page shows in place of controls.
constexpr struct {
  EFI_STRING_ID prompt;
  EFI_STRING_ID help;
} kRootPageLines[] = {
    {STR_LOAD_FAIL_SAFE_TITLE, STR_LOAD_FAIL_SAFE_TITLE},
    {STR_LOAD_DEFAULTS_TITLE, STR_LOAD_DEFAULTS_TITLE},
    {STR_SAVE_AND_EXIT_TITLE, STR_SAVE_DATA_HELP},
    {STR_EXIT_WITHOUT_SAVING_TITLE, STR_ABANDON_DATA_HELP},
    {STR_SAVE_AND_RESET_TITLE, STR_SAVE_DATA_HELP},
    {STR_RESET_WITHOUT_SAVING_TITLE, STR_ABANDON_DATA_HELP},
};

}  // namespace

TuiPageView::TuiPageView(const FORM_PAGE& page) : page_(page) {
  for (const PANE_LAYOUT_ENTRY& layout : UseWidePaneLayout ? kWideLayout : kNarrowLayout) {
    panes_.push_back(std::make_unique<TuiPane>(layout, page.number));
  }
  title_ = &CreateTextPane(PaneKind::kTitle, 0, TextAlignment::kCenter);
  help_ = &CreateTextPane(PaneKind::kHelp, STR_ITEM_HELP, TextAlignment::kLeft);
  CreateTextPane(PaneKind::kKeyLegend, STR_KEY_LEGEND, TextAlignment::kLeft);
  CreateTextPane(PaneKind::kBottomLine, STR_VERSION_LINE, TextAlignment::kCenter);
  Reload();
}

TuiTextBlock& TuiPageView::CreateTextPane(PaneKind kind, EFI_STRING_ID text,
                                          TextAlignment alignment) {
  const PANE_LAYOUT_ENTRY& layout = Pane(kind).layout();
  const bool scrolls = kind == PaneKind::kHelp;
  auto owned = std::make_unique<TuiTextBlock>();
  TuiTextBlock& block = *owned;
  block.Bind(MakeSyntheticControl(FORM_CTL_SUBTITLE, text));
  block.MoveTo(layout.area.column, layout.area.row);
  block.Resize(layout.area.width - (scrolls ? 1 : 0), layout.area.height);
  block.SetColors(layout.foreground, layout.background);
  block.SetAlignment(alignment);
  if (scrolls) block.EnableScrolling();
  Pane(kind).AddObject(std::move(owned));
  return block;
}

void TuiPageView::Reload() {
  LoadPaneFromPage();
  FORM_CONTROL strip = MakeSyntheticControl(FORM_CTL_TAB_STRIP);
  strip.page = page_.number;
  Pane(PaneKind::kTabs).RemoveControls();
  Pane(PaneKind::kTabs).AddControl(strip);

  loaded_.clear();
  for (const FORM_CONTROL* control : page_.controls) loaded_.push_back(*control);
}

void TuiPageView::LoadPaneFromPage() {
  TuiPane& pane = Pane(PaneKind::kControls);
  pane.RemoveControls();
  if (page_.number == kRootPage) {
    for (const auto& line : kRootPageLines) {
      pane.AddControl(MakeSyntheticControl(FORM_CTL_PROMPT_LINE, line.prompt, line.help));
    }
    return;
  }
  for (RowControl& row : ListRowControls(page_)) {
    if (row.Prompt() == kSeparatorPrompt) row.prompt = u"";
    TuiControl* control = pane.AddControl(row.control);
    if (control != nullptr && row.prompt) control->SetPrompt(std::move(*row.prompt));
  }
}

// The copies keep their opcodes alive, so new ones never have the same address.
bool TuiPageView::IsUpToDate() const {
  return std::ranges::equal(loaded_, page_.controls, {}, &FORM_CONTROL::opcode,
                            &FORM_CONTROL::opcode);
}

TuiControl* TuiPageView::FindControlOnPage(FORM_CTL_KIND kind, EFI_HII_HANDLE handle,
                                           EFI_QUESTION_ID question_id) const {
  for (const std::unique_ptr<TuiControl>& object : Pane(PaneKind::kControls).controls()) {
    const FORM_CONTROL& control = object->control();
    if (control.kind == kind && control.hii_handle == handle &&
        control.question_id == question_id) {
      return object.get();
    }
  }
  return nullptr;
}

void TuiPageView::FocusQuestion(EFI_QUESTION_ID question_id) {
  const std::optional<size_t> index = PageControlIndexByQuestionId(page_.number, question_id);
  if (!index) return;
  const FORM_CONTROL& question = *page_.controls[*index];
  Pane(PaneKind::kControls)
      .FocusControl(FindControlOnPage(question.kind, question.hii_handle, question_id));
}

bool TuiPageView::PageHasActiveControl() const {
  return FocusedControl() != nullptr && FocusedControl()->editing();
}

std::u16string TuiPageView::Title() const {
  return page_.title_id != 0 ? GetHiiString(page_.hii_handle, page_.title_id)
                             : GetHiiString(SetupData().screen_header.title_id);
}

std::u16string TuiPageView::Help() const {
  const TuiControl* focused = FocusedControl();
  if (focused == nullptr || focused->control().help_id == 0) return GetHiiString(STR_NO_HELP);
  return GetHiiString(focused->control().hii_handle, focused->control().help_id);
}

void TuiPageView::Paint() {
  // An open list lies over the other panes.
  if (PageHasActiveControl()) return FocusedControl()->Paint();

  const ColorScheme colors = RunColorSchemeHook();
  BlankCells({0, 0, ScreenGeometry.columns, ScreenGeometry.rows},
             colors.page_foreground | colors.page_background);
  MarkAllRowsDirty();
  // Painting the controls settles the focus, which the help follows.
  Pane(PaneKind::kControls).Paint();
  title_->SetText(Title());
  help_->SetText(Help());
  for (const std::unique_ptr<TuiPane>& pane : panes_) {
    if (pane->layout().kind != PaneKind::kControls) pane->Paint();
  }
}

bool TuiPageView::OnAction(const TUI_ACTION& action) {
  // The controls come first: left and right must end an edit before they change the tab.
  bool taken = false;
  for (const std::unique_ptr<TuiPane>& pane : panes_) {
    taken |= pane->OnAction(action);
    if ((taken && !action.IsTimer()) || PageHasActiveControl()) break;
  }
  return taken;
}
