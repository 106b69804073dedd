#include "forms/lookups.h"

#include <algorithm>

#include "core/form_tables.h"
#include "core/hii_strings.h"
#include "core/screen/text_layout.h"
#include "forms/build.h"
#include "platform/ranges.h"

namespace {

FORM_PAGE* FindLivePage(auto matches) {
  for (FORM_PAGE& page : FormPageTable) {
    if (page.IsLive() && matches(page)) return &page;
  }
  return nullptr;
}

FORM_CONTROL* FindOnPage(const FORM_PAGE& page, auto matches) {
  const auto found = std::ranges::find_if(page.controls, matches);
  return found == page.controls.end() ? nullptr : *found;
}

FORM_CONTROL* FindInPackageList(PageNumber first, auto matches) {
  const FORM_PAGE* own = GetPageRecord(first);
  if (!own || !own->IsLive()) return nullptr;
  if (FORM_CONTROL* control = FindOnPage(*own, matches)) return control;
  for (const FORM_PAGE& page : FormPageTable) {
    if (&page == own || page.hii_handle != own->hii_handle) continue;
    if (FORM_CONTROL* control = FindOnPage(page, matches)) return control;
  }
  return nullptr;
}

auto HasQuestionId(EFI_QUESTION_ID id) {
  return [id](const FORM_CONTROL* control) {
    return control->question_id == id && control->opcode.IsQuestion();
  };
}

std::u16string TextOrNone(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  return id == kInvalidString ? std::u16string() : GetHiiString(handle, id);
}

size_t CellWidth(std::u16string_view text) { return StringDisplayWidth(text) / kWidthUnitsPerCell; }

}  // namespace

FORM_PAGE* FindPageByFormsetAndForm(const EFI_GUID& formset, EFI_FORM_ID form_id) {
  return FindLivePage([&](const FORM_PAGE& page) {
    return page.form_id == form_id && page.FormsetGuid() == formset;
  });
}

FORM_PAGE* FindFirstPageOfFormset(const EFI_GUID& formset) {
  return FindLivePage([&](const FORM_PAGE& page) { return page.FormsetGuid() == formset; });
}

std::vector<FORM_PAGE*> FindPagesByDevicePath(std::u16string_view path_text) {
  std::vector<FORM_PAGE*> pages;
  if (path_text.empty()) return pages;
  for (const FORM_HANDLE_ITEM& item : FormHandleItems) {
    const std::optional<DevicePath> path = GetHiiHandleDevicePath(item.hii_handle);
    if (!path || path->ToText() != path_text) continue;
    for (FORM_PAGE& page : FormPageTable) {
      if (page.hii_handle == item.hii_handle) pages.push_back(&page);
    }
  }
  return pages;
}

FORM_PAGE* FindDriverFormPage(size_t index) {
  return FindLivePage(
      [&](const FORM_PAGE& page) { return page.Has(PAGE_DRIVER_FORM) && index-- == 0; });
}

EFI_STRING_ID FormsetHelpStringId(const FORM_PAGE& page) {
  const FORM_HANDLE_ITEM* item = FindFormHandleItem(page.hii_handle);
  return item ? item->FormsetOpcode().As<EFI_IFR_FORM_SET>().Help : 0;
}

// A package list may hold several formsets; the page belongs to the one with its GUID.
EFI_STRING_ID FormsetTitleStringId(const FORM_PAGE& page) {
  const FORM_HANDLE_ITEM* item = FindFormHandleItem(page.hii_handle);
  if (!item || !item->package) return 0;
  for (IfrOpcode formset = item->FormsetOpcode(); formset; formset = formset.NextSibling()) {
    if (!formset.Is(EFI_IFR_FORM_SET_OP)) continue;
    const EFI_IFR_FORM_SET header = formset.As<EFI_IFR_FORM_SET>();
    // The opcode is packed, so its GUID may lie unaligned even in a copy.
    const EFI_GUID guid = header.Guid;
    if (guid == page.FormsetGuid()) return header.FormSetTitle;
  }
  return 0;
}

std::vector<std::u16string> TitlesOfFormsetsStoringIn(std::span<const VariableNumber> variables) {
  const auto stores_there = [&](const FORM_CONTROL* control) {
    const std::optional<VariableNumber> storage = control->storage();
    return storage && Contains(variables, *storage);
  };
  std::vector<std::u16string> titles;
  for (const FORM_PAGE& page : FormPageTable) {
    if (!page.IsLive() || !FindOnPage(page, stores_there)) continue;
    std::u16string title = GetHiiString(page.hii_handle, FormsetTitleStringId(page));
    if (!title.empty() && !Contains(titles, title)) titles.push_back(std::move(title));
  }
  return titles;
}

std::optional<size_t> PageControlIndexByQuestionId(PageNumber page, EFI_QUESTION_ID question_id) {
  const FORM_PAGE* record = GetPageRecord(page);
  const FORM_CONTROL* control = record ? FindOnPage(*record, HasQuestionId(question_id)) : nullptr;
  if (!control) return std::nullopt;
  return control->ordinal;
}

FORM_CONTROL* FindQuestion(PageNumber page, EFI_QUESTION_ID question_id) {
  return FindInPackageList(page, HasQuestionId(question_id));
}

FORM_CONTROL* FindRule(PageNumber page, uint8_t rule_id) {
  return FindInPackageList(page, [rule_id](const FORM_CONTROL* control) {
    return control->kind == FORM_CTL_RULE && control->question_id == rule_id;
  });
}

std::optional<VariableNumber> FindVariableByVarstoreId(EFI_VARSTORE_ID id, EFI_HII_HANDLE handle) {
  const auto found = std::ranges::find_if(FormVariableTable, [&](const FORM_VARIABLE& variable) {
    return variable.hii_handle == handle && variable.varstore_id == id &&
           !(variable.flags & VAR_PRIVATE);
  });
  if (found == FormVariableTable.end()) return std::nullopt;
  return found - FormVariableTable.begin();
}

std::optional<DevicePath> GetHiiHandleDevicePath(EFI_HII_HANDLE handle) {
  EFI_HANDLE driver = nullptr;
  if (EFI_ERROR(Hii.database->GetPackageListHandle(Hii.database, handle, &driver)))
    return std::nullopt;
  return DevicePath::OfHandle(driver);
}

size_t StringIdCellWidth(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  return CellWidth(TextOrNone(handle, id));
}

size_t StringIdMaxLineWidth(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  constexpr std::u16string_view kLineBreak = u"\r\n";
  const std::u16string text = TextOrNone(handle, id);
  size_t widest = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(kLineBreak, start), text.size());
    widest = std::max(widest, CellWidth(std::u16string_view(text).substr(start, end - start)));
    start = end + kLineBreak.size();
  }
  return widest;
}
