#include "app/form_rows/pages.h"

#include <algorithm>

#include "core/hii_strings.h"
#include "core/state.h"
#include "forms/lookups.h"
#include "platform/board_variables.h"

namespace {

// Its first form is for the boot flow to open, when the firmware has to be recovered.
constexpr EFI_GUID kRecoveryFormset = Guid("80E1202E-2697-4264-9CC9-80762C3E5863");
constexpr EFI_FORM_ID kRecoveryForm = 1;

}  // namespace

FORM_PAGE* FindPageByFormId(EFI_FORM_ID form_id) {
  return FindPageByFormIdAndGuid(form_id, kBoardFormsetGuid);
}

FORM_PAGE* FindPageByFormIdAndGuid(EFI_FORM_ID form_id, const EFI_GUID& formset) {
  return FindPageByFormsetAndForm(formset, form_id);
}

bool IsBoardPage(const FORM_PAGE& page) {
  return page.IsLive() && page.FormsetGuid() == kBoardFormsetGuid;
}

bool IsBoardForm(const FORM_PAGE& page, EFI_FORM_ID form_id) {
  return page.form_id == form_id && page.FormsetGuid() == kBoardFormsetGuid;
}

bool IsTopLevelPage(const FORM_PAGE& page) {
  const FORM_PAGE* parent = GetPageRecord(page.parent);
  return page.parent == kRootPage || parent == nullptr || IsBoardForm(*parent, kFormRoot);
}

const FORM_PAGE& TopLevelPageOf(const FORM_PAGE& page) {
  return IsTopLevelPage(page) ? page : TopLevelPageOf(*GetPageRecord(page.parent));
}

std::vector<const FORM_PAGE*> ListMenuPages() {
  std::vector<const FORM_PAGE*> pages;
  for (const FORM_PAGE& page : ListFormPages()) {
    const bool listed = !page.Has(PAGE_NOT_LISTED) && !page.Has(PAGE_DRIVER_FORM);
    if (listed && IsShowablePage(page) && IsTopLevelPage(page)) pages.push_back(&page);
  }
  return pages;
}

bool IsShowablePage(const FORM_PAGE& page) {
  if (!page.IsLive() || IsBoardForm(page, kFormRoot) || IsBoardForm(page, kFormUnshown)) {
    return false;
  }
  const bool is_recovery = page.form_id == kRecoveryForm && page.FormsetGuid() == kRecoveryFormset;
  return !is_recovery || SetupStartPage != 0;
}

bool NeedsItsLink(const FORM_PAGE& page) {
  constexpr EFI_FORM_ID kForms[] = {
      kFormDeleteOptions,    kFormLegacyPriorities, kFormDriverHealth,
      kFormControllerHealth, kFormDriveSecurity,    kFormSpareLinked1,
      kFormSpareLinked2,     kFormSpareLinked3,     kFormSpareLinked4};
  return IsBoardPage(page) && std::ranges::count(kForms, page.form_id) != 0;
}

std::u16string GetPageTitle(const FORM_PAGE& page) {
  return GetHiiString(page.hii_handle, page.title_id);
}
