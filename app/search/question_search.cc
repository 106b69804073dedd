#include "app/search/question_search.h"

#include <algorithm>

#include "app/form_rows/pages.h"
#include "app/form_rows/question_values.h"
#include "core/hii_strings.h"
#include "platform/text.h"

namespace {

constexpr size_t kMaxResults = 512;

// Besides the pages that need their link, these are the ones that the board keeps out of the
// search.
constexpr EFI_FORM_ID kUnsearchedForms[] = {
    0,     kFormSmallPrint, kFormUnshown, 10256, kFormSpareInformation,
    10041, 10065,           10066,        10071, 10068,
    10069, 10049,           10050,        10051, 10052};

bool IsSearchedPage(const FORM_PAGE& page) {
  return IsBoardPage(page) && !NeedsItsLink(page) &&
         std::ranges::count(kUnsearchedForms, page.form_id) == 0;
}

std::u16string Upcased(std::u16string text) {
  UpcaseAsciiLetters(text);
  return text;
}

}  // namespace

bool IsQueryLongEnough(std::u16string_view query) {
  return query.size() > 1 || (query.size() == 1 && IsDigit(query[0]));
}

std::vector<RowControl> SearchQuestions(std::u16string_view query) {
  const std::u16string wanted = Upcased(std::u16string(query));
  std::vector<RowControl> results;
  for (const FORM_PAGE& page : ListFormPages()) {
    if (!IsSearchedPage(page)) continue;
    for (const FORM_CONTROL* control : page.controls) {
      if (results.size() == kMaxResults) return results;
      if (!IsOrdinaryValue(*control)) continue;
      const std::u16string prompt = GetHiiString(control->hii_handle, control->prompt_id, "en-US");
      if (Upcased(prompt).find(wanted) != prompt.npos) AppendRowControls(*control, results);
    }
  }
  return results;
}
