#include "forms/form_id_table.h"

#include <algorithm>

#include "forms/ifr_readers.h"

namespace {

// The form of `formset` that the opcode links to, or 0.
EFI_FORM_ID LocalLinkTarget(IfrOpcode opcode, const EFI_GUID& formset) {
  if (!opcode.Is(EFI_IFR_REF_OP)) return 0;
  const auto ref = opcode.As<EFI_IFR_REF>();
  const bool is_local = ref.DevicePath == 0 && (EFI_GUID{ref.FormSetId} == EFI_GUID{} ||
                                                EFI_GUID{ref.FormSetId} == formset);
  return is_local ? ref.FormId : 0;
}

}  // namespace

void FormIdTable::AddForm(IfrOpcode form, PageNumber page, const EFI_GUID& formset) {
  FindOrAddRow(IfrFormId(form), rows_.empty() ? kRootPage : rows_.front().page).page = page;
  for (const IfrOpcode opcode : form.Scope()) {
    const EFI_FORM_ID target = LocalLinkTarget(opcode, formset);
    if (target == 0 || target == IfrFormId(form) || target == rows_.front().form_id) continue;
    FindOrAddRow(target, page).parent = page;
  }
}

void FormIdTable::BreakCycles() {
  for (Row& row : rows_) {
    PageNumber ancestor = row.parent;
    for (size_t steps = 0; ancestor != kRootPage && steps < rows_.size(); ++steps) {
      ancestor = ParentOf(ancestor);
    }
    if (ancestor != kRootPage) row.parent = rows_.front().page;
  }
}

PageNumber FormIdTable::PageForFormId(EFI_FORM_ID form_id) const {
  const auto row = std::ranges::find(rows_, form_id, &Row::form_id);
  return row == rows_.end() ? kRootPage : row->page;
}

PageNumber FormIdTable::ParentOf(PageNumber page) const {
  const auto row = std::ranges::find(rows_, page, &Row::page);
  return row == rows_.end() ? kRootPage : row->parent;
}

FormIdTable::Row& FormIdTable::FindOrAddRow(EFI_FORM_ID form_id, PageNumber parent) {
  const auto row = std::ranges::find(rows_, form_id, &Row::form_id);
  return row == rows_.end() ? rows_.emplace_back(Row{form_id, parent}) : *row;
}
