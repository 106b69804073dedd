#include "app/kit/page_frame.h"

#include "app/dialogs/date_time_dialog.h"
#include "app/dialogs/language_popup.h"
#include "app/items/navigation.h"
#include "app/items/widgets.h"
#include "app/per_run.h"
#include "app/session/hot_keys.h"
#include "generated/strings.h"
#include "platform/board_variables.h"
#include "toolkit/containers/titled_panel.h"

namespace {

constexpr int kHeaderHeight = 80;
constexpr int kFooterTop = 708;
constexpr int kFooterHeight = kDesignHeight - kFooterTop;
constexpr int kMargin = 19;

constexpr ITEM_PROPERTY_TEMPLATE kClock[] = {Box(kMargin, 41, 176, 36),
                                             TextColor(theme::kText),
                                             HoverText(theme::kAccent),
                                             FocusText(theme::kAccent),
                                             Set(Attr::kIconId, IMG_CLOCK_EDIT),
                                             Set(Attr::kIconIdFocused, IMG_CLOCK_EDIT_FOCUS),
                                             Set(Attr::kIconIdHover, IMG_CLOCK_EDIT_HOVER)};

ITEM_TEMPLATE Brand(EFI_STRING_ID mode_name) {
  constexpr int kLogoWidth = 86;
  const std::optional<SIBoardItemControl> board = ReadBoardVariable<SIBoardItemControl>();
  const bool with_logo = !board || board->boot_menu_enabled == 0;
  const int title_x = kMargin + (with_logo ? kLogoWidth : 0);
  return PageItem({Box(0, 0, kDesignWidth, 40)})
      .Holding({
          ImageItem(IMG_BOARD_LOGO, {Box(kMargin, 15, 67, 14)}).OnlyIf(with_logo),
          ImageItem(IMG_TITLE, {Box(title_x, 12, 136, 20)}),
          ColorItem(theme::kOutline, {Box(title_x + 144, 13, 1, 18)}),
          TextItem(mode_name,
                   {kBodyText, TextColor(theme::kSoftText), Box(title_x + 158, 10, 400, 24)}),
      });
}

PerRun<bool> faq_panel_shown;

ITEM_TEMPLATE BuildFaqPanel() {
  return PageItem({kCard, Outline(theme::kOutline), Box(705, -108, 300, 100)})
      .State([] { return ShownIf(*faq_panel_shown); })
      .Holding({
          ImageItem(IMG_FAQ, {Box(10, 10, 81, 81)}),
          TextItem(STR_FAQ_HINT, {kBodyText, FontSize(theme::kCaptionSize), Box(101, 10, 190, 81)}),
      });
}

// The panel is in sight while the pointer is on the button, or from its activation until it loses
// the focus.
ITEM_TEMPLATE FaqButton(ITEM_NODE* panel) {
  return FooterButton(STR_SEARCH_ON_FAQ, {})
      .With({Set(Attr::kReportPointer)})
      .OnEvent([panel](ItemEvent& event) {
        using enum ITEM_EVENT_KIND;
        if (event.kind == kActivate || event.kind == kPointerEnter) *faq_panel_shown = true;
        if (event.kind == kPointerLeave || event.kind == kFocusOut) *faq_panel_shown = false;
        UpdateItems(*panel);
      });
}

}  // namespace

ITEM_TEMPLATE PageHeader(EFI_STRING_ID mode_name, std::initializer_list<ITEM_TEMPLATE> buttons) {
  return ColorItem(theme::kBar, {Box(0, 0, kDesignWidth, kHeaderHeight)})
      .Holding({
          Brand(mode_name),
          ITEM_TEMPLATE(ITEM_KIND::kClock, {kClock}).OnActivate(OpenDateTimeDialog),
          ColorItem(theme::kHairline, {Box(206, 46, 1, 26)}),
          HorizontalListItem({Box(222, 47, 790, 24), Stacked(0, 24), Set(Attr::kNoWrap)})
              .Holding(buttons),
          ColorItem(theme::kHairline, {Box(0, kHeaderHeight - 1, kDesignWidth, 1)}),
      });
}

ITEM_TEMPLATE HeaderButton(EFI_STRING_ID text, uint16_t icon, uint16_t active_icon,
                           Callback<void()> action) {
  return ButtonItem(text, action, {kIconButton, Icon(icon, active_icon)});
}

ITEM_TEMPLATE LanguageButton() {
  ITEM_TEMPLATE button = HeaderButton(STR_LANGUAGE_BUTTON, IMG_LANGUAGE, IMG_LANGUAGE_ACTIVE, {});
  const ITEM_NODE* node = Ref<ITEM_NODE>(button).get();
  return button.Tooltip(STR_LANGUAGE_TOOLTIP).OnActivate([node] {
    constexpr int kGap = 3;
    const gfx::IRect place = node->view()->GetScreenRect();
    OpenLanguagePopup(place.left, place.bottom + kGap);
  });
}

ITEM_TEMPLATE SearchButton() {
  return HeaderButton(STR_SEARCH_BUTTON, IMG_SEARCH, IMG_SEARCH_ACTIVE, OpenSearchPopup)
      .Tooltip(STR_SEARCH);
}

ITEM_TEMPLATE PageFooter(std::initializer_list<ITEM_TEMPLATE> buttons) {
  const Ref<ITEM_NODE> faq_panel = BuildFaqPanel();
  return ColorItem(theme::kBar, {kGroupingPage, Box(0, kFooterTop, kDesignWidth, kFooterHeight),
                                 Set(Attr::kClipChildren, false)})
      .Holding({
          ColorItem(theme::kHairline, {Box(0, 0, kDesignWidth, 1)}),
          TextItem(STR_VERSION_LINE,
                   {kCaptionText, AlignText(Align::kCenter), Box(0, 34, kDesignWidth, 20)}),
          PanelItem(
              {Box(0, 6, kDesignWidth - 9, 24), Set(Attr::kAnchorMode, AnchorMode::kRingFromEnd)})
              .Holding(buttons)
              .Holding({FaqButton(faq_panel.get())}),
          faq_panel,
      });
}

ITEM_TEMPLATE FooterButton(EFI_STRING_ID text, Callback<void()> action) {
  return ButtonItem(text, action, {kLinkButton});
}
