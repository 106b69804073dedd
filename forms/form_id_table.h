// The page number and the parent of each form of a formset, worked out before the forms are parsed
// because a link may name a form that comes later.
#pragma once

#include <vector>

#include "core/form_database.h"

class FormIdTable {
 public:
  // Forms are added in the order of the package. The first is the formset's top-level page; any
  // other becomes the child of the last page that links to it, or else of the first.
  void AddForm(IfrOpcode form, PageNumber page, const EFI_GUID& formset);
  // Hangs pages that are only each other's ancestors under the first form.
  void BreakCycles();

  // kRootPage for a form that has no page.
  PageNumber PageForFormId(EFI_FORM_ID form_id) const;
  PageNumber ParentOf(PageNumber page) const;

 private:
  struct Row {
    EFI_FORM_ID form_id;
    PageNumber parent;
    PageNumber page = kRootPage;
  };

  Row& FindOrAddRow(EFI_FORM_ID form_id, PageNumber parent);

  std::vector<Row> rows_;
};
