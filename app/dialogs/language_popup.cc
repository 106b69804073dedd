#include "app/dialogs/language_popup.h"

#include <algorithm>

#include "app/form_rows/question_actions.h"
#include "app/items/navigation.h"
#include "app/items/templates.h"
#include "app/kit/styles.h"
#include "app/per_run.h"
#include "core/languages.h"
#include "core/variables/cache.h"
#include "platform/text.h"

namespace {

constexpr int kListWidth = 250;

PerRun<Ref<ITEM_NODE>> popup;

std::vector<std::u16string> ListLanguageNames() {
  std::vector<std::u16string> names;
  names.reserve(Languages.size());
  for (const LANGUAGE_ENTRY& language : Languages) names.push_back(language.name);
  return names;
}

BoundValue CurrentLanguageRow() {
  const Buffer code = GetVariableCacheBuffer(kVarLanguage);
  const auto entry =
      std::ranges::find(Languages, AsciiInField(code.bytes()), &LANGUAGE_ENTRY::code);
  return BoundValue::Number(entry != Languages.end() ? entry - Languages.begin() : 0);
}

void OnLanguageListEvent(const ItemEvent& event) {
  const size_t row = event.number.value_or(0);
  ReturnToCurrentPage();
  ApplyLanguageChoice(row);
}

// The root is clear. It lies over the whole page to catch a click beside the list.
Ref<ITEM_NODE> BuildLanguagePopup(int x, int y) {
  return ITEM_TEMPLATE(ITEM_KIND::kPopupPage, {kFullScreen})
      .Holding({
          OptionListItem(ListLanguageNames, {kOptionList, Width(kListWidth), Set(Attr::kFitRows),
                                             Set(Attr::kReportOutsideRelease)})
              .With(ITEM_PROPERTY(Attr::kX, x))
              .With(ITEM_PROPERTY(Attr::kY, y))
              .Data(BOUND_VALUE_TYPE::kOptionIndex, CurrentLanguageRow)
              .OnValue(OnLanguageListEvent),
      });
}

}  // namespace

void OpenLanguagePopup(int x, int y) {
  *popup = BuildLanguagePopup(x, y);
  ShowItemTree(popup->get());
}
