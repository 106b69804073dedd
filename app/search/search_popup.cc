// F9: a query, and under it the questions that match, as rows that are edited in place.

#include "app/dialogs/message_box.h"
#include "app/form_rows/rows.h"
#include "app/items/navigation.h"
#include "app/items/widgets.h"
#include "app/kit/popup.h"
#include "app/per_run.h"
#include "app/search/question_search.h"
#include "app/session/hot_keys.h"
#include "app/session/main_setup.h"
#include "core/hii_strings.h"
#include "generated/strings.h"
#include "platform/format.h"
#include "platform/text.h"
#include "toolkit/containers/vertical_list.h"

namespace {

constexpr size_t kMaxQueryLength = 32;

struct Search {
  Ref<ITEM_NODE> popup;
  Ref<ITEM_NODE> field;
  Ref<ITEM_NODE> results;
  std::u16string query;
  Weak<ITEM_NODE> opening_page;
  Weak<ITEM_SOURCE> opening_item;
};
PerRun<Search> search;

void ShowQueryTooShort() { ShowMessageBoxText(u"", GetHiiString(STR_QUERY_TOO_SHORT)); }

void ShowNoResults(std::u16string query) {
  UpcaseAsciiLetters(query);
  ShowMessageBoxIdText(STR_NOT_FOUND, Format(GetHiiString(STR_NO_SEARCH_RESULTS), query));
}

void RebuildSearchResults() {
  RemoveItemChildren(*search->results);
  BindControlRows(*search->results, SearchQuestions(search->query));
  UpdateItems(*search->results);
  search->results->WidgetAs<CVerticalListContainer>()->ScrollTo(0);
}

void OnSearchQueryCommit(const ItemEvent& event) {
  search->query = event.text;
  FocusItem(*search->field);
  if (!IsQueryLongEnough(search->query)) return ShowQueryTooShort();
  RebuildSearchResults();
  if (search->results->children.empty()) return ShowNoResults(search->query);
  FocusItem(*search->results);
}

void OnSearchOk() { search->field->view()->OnKey(KEY_ACTION::kSelect); }

void CloseSearch() {
  ShowAsCurrentPage(search->opening_page.get(), search->opening_item.get());
  *search = {};
}

void BuildSearchPopup() {
  constexpr PopupLayout kLayout = {.top = 80, .height = 628, .left = 118, .width = 776};
  constexpr int kRowInset = 14;  // The rows' prompts line up with the column.
  constexpr int kScrollBarRoom = 16;
  constexpr int kPitch = theme::kButtonWidth + theme::kButtonGap;
  constexpr int kButtonsLeft = kLayout.right() + theme::kButtonGap - 2 * kPitch;
  constexpr int kTop = kLayout.content_top();
  constexpr int kResultsTop = kTop + 112;
  constexpr int kResultsHeight = kLayout.top + kLayout.height - kResultsTop - 14;

  search->field =
      ITEM_TEMPLATE(ITEM_KIND::kEditBox,
                    {kField, FontSize(theme::kHeadingSize),
                     Box(kLayout.left, kTop, kLayout.width - 2 * kPitch, theme::kButtonHeight)})
          .Text([] { return search->query; })
          .Values([] {
            return TEXT_LIMITS_SOURCE{0, kMaxQueryLength};
          })
          .OnValue(OnSearchQueryCommit);
  search->results = VerticalListItem(
      {Box(kLayout.left - kRowInset, kResultsTop, kRowWidth + kScrollBarRoom, kResultsHeight)});
  search->popup =
      PopupItem(kLayout, STR_SEARCH)
          .OnCancel(CloseSearch)
          .OnTimer([] { RefreshTimedControls(*search->results); })
          .Holding({
              search->field,
              ButtonItem(STR_SEARCH_OK, OnSearchOk, {kPushButton, At(kButtonsLeft, kTop)}),
              ButtonItem(STR_SEARCH_EXIT, CloseSearch,
                         {kPushButton, At(kButtonsLeft + kPitch, kTop)}),
              TextItem(STR_SEARCH_NOTE, {kParagraph, FontSize(theme::kCaptionSize),
                                         TextColor(theme::kMutedText), kLayout.Line(48, 52)}),
              ColorItem(theme::kOutline, {kLayout.Line(102, 1)}),
              search->results,
          });
}

}  // namespace

// The popup becomes the current page, so that a dialog which a row opens comes back to it.
void OpenSearchPopup() {
  if (!IsModeShown()) return;
  *search = {};
  search->opening_page = CurrentTree;
  search->opening_item = FocusedItem();
  BuildSearchPopup();
  ShowAsCurrentPage(search->popup.get(), search->field->source.get());
}
