#include "forms/links.h"

#include <algorithm>

#include "core/form_tables.h"
#include "core/hii_strings.h"
#include "forms/lookups.h"
#include "platform/board_variables.h"

namespace {

// The forms of the board's formset that are its tabs.
constexpr EFI_FORM_ID kRootLinkForms[] = {10003, 10004, 10009, 10010, 10013, 10015, 10017, 10018};

// Form 0 stands for the formset's first.
FORM_PAGE* FindNamedPage(const EFI_HII_REF& target) {
  if (target.FormSetGuid == EFI_GUID{}) return nullptr;
  if (target.FormId == 0) return FindFirstPageOfFormset(target.FormSetGuid);
  return FindPageByFormsetAndForm(target.FormSetGuid, target.FormId);
}

FORM_PAGE* FindPageOfDevice(const FORM_CONTROL& link, const EFI_HII_REF& target) {
  const std::vector<FORM_PAGE*> pages =
      FindPagesByDevicePath(GetHiiString(link.hii_handle, target.DevicePath));
  for (FORM_PAGE* page : pages) {
    const bool in_formset =
        target.FormSetGuid == EFI_GUID{} || page->FormsetGuid() == target.FormSetGuid;
    if (in_formset && page->form_id == target.FormId) return page;
  }
  return pages.empty() ? nullptr : pages.front();
}

FORM_PAGE* FindTarget(const FORM_CONTROL& link, const EFI_HII_REF& target) {
  return target.DevicePath == 0 ? FindNamedPage(target) : FindPageOfDevice(link, target);
}

void ResolveByDefault(const FORM_PAGE& page, FORM_CONTROL& link) {
  const auto target = ByteReader(link.standard_default).Read<EFI_HII_REF>();
  const FORM_PAGE* found = FindTarget(link, target);
  link.destination_page = found ? found->number : page.number;
  if (!found) {
    link.ref_question_id = link.prompt_id;
  } else if (PageControlIndexByQuestionId(found->number, target.QuestionId)) {
    link.ref_question_id = target.QuestionId;
  }
}

void ResolveByOpcode(const FORM_PAGE& page, FORM_CONTROL& link) {
  const auto ref = link.opcode.As<EFI_IFR_REF>();
  if (FORM_PAGE* found =
          FindTarget(link, {ref.QuestionId, ref.FormId, ref.FormSetId, ref.DevicePath})) {
    link.destination_page = found->number;
    SetPageParent(*found, page.number);
  } else if (ref.DevicePath != 0) {
    link.destination_page = page.number;
  } else if (const FORM_PAGE* local = FindPageByFormsetAndForm(page.FormsetGuid(), ref.FormId)) {
    link.destination_page = local->number;
  }
}

bool IsRootLinkTarget(const FORM_PAGE& page) {
  if (!page.IsLive()) return false;
  if (page.parent == kRootPage || page.Has(PAGE_DRIVER_FORM)) return true;
  return page.FormsetGuid() == kBoardFormsetGuid &&
         std::ranges::count(kRootLinkForms, page.form_id) != 0;
}

}  // namespace

void ResolveCrossFormsetLink(const FORM_PAGE& page, FORM_CONTROL& link) {
  if (!link.opcode.Is(EFI_IFR_REF_OP)) return;
  if (link.opcode.length() >= offsetof(EFI_IFR_REF, DevicePath)) {
    ResolveByOpcode(page, link);
  } else if (link.opcode.length() == sizeof(EFI_IFR_QUESTION) &&
             link.standard_default.size() == sizeof(EFI_HII_REF)) {
    ResolveByDefault(page, link);
  }
}

void LinkRootPage() {
  // Not in the control pool, where they would take the records that a re-parse wants back.
  static std::deque<FORM_CONTROL> links;
  links.clear();
  FORM_PAGE& root = FormPageTable[kRootPage];
  root.controls.clear();
  for (const FORM_PAGE& page : FormPageTable) {
    if (!IsRootLinkTarget(page)) continue;
    FORM_CONTROL& link = links.emplace_back();
    link.hii_handle = page.hii_handle;
    link.kind = FORM_CTL_PAGE_LINK;
    link.flags = CTL_VALID;
    link.prompt_id = page.title_id;
    link.ordinal = root.controls.size();
    link.destination_page = page.number;
    root.controls.push_back(&link);
  }
}
