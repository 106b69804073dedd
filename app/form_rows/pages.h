// The pages of the form database as the graphical setup arranges them.
#pragma once

#include <string>
#include <vector>

#include "core/form_database.h"
#include "platform/board_form_ids.h"

// Null when there is no such live page. The first looks in the board's formset.
FORM_PAGE* FindPageByFormId(EFI_FORM_ID form_id);
FORM_PAGE* FindPageByFormIdAndGuid(EFI_FORM_ID form_id, const EFI_GUID& formset);

// Whether the page is live and of the board's formset.
bool IsBoardPage(const FORM_PAGE& page);
bool IsBoardForm(const FORM_PAGE& page, EFI_FORM_ID form_id);
bool IsTopLevelPage(const FORM_PAGE& page);
// The top-level page above `page`, or `page` itself.
const FORM_PAGE& TopLevelPageOf(const FORM_PAGE& page);
// The pages that have an entry in the menu bar, in its order.
std::vector<const FORM_PAGE*> ListMenuPages();
// Whether the page is live and one that the user may be shown.
bool IsShowablePage(const FORM_PAGE& page);
// Whether the page's questions make sense only behind its link, which picks a drive or a list for
// them. The tree map and the search leave them out.
bool NeedsItsLink(const FORM_PAGE& page);

std::u16string GetPageTitle(const FORM_PAGE& page);
