// Finding pages, questions and variables, and the driver behind a package list. All find only live
// pages, and give null or nothing when there is no match.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "core/form_database.h"
#include "platform/device_path.h"

FORM_PAGE* FindPageByFormsetAndForm(const EFI_GUID& formset, EFI_FORM_ID form_id);
FORM_PAGE* FindFirstPageOfFormset(const EFI_GUID& formset);
// The pages of the package lists whose driver has this device path.
std::vector<FORM_PAGE*> FindPagesByDevicePath(std::u16string_view path_text);

// The top-level page of the `index`-th driver formset, and that formset's help.
FORM_PAGE* FindDriverFormPage(size_t index);
EFI_STRING_ID FormsetHelpStringId(const FORM_PAGE& page);
EFI_STRING_ID FormsetTitleStringId(const FORM_PAGE& page);
// The titles of the formsets that have questions stored in these variables, each once.
std::vector<std::u16string> TitlesOfFormsetsStoringIn(std::span<const VariableNumber> variables);

std::optional<size_t> PageControlIndexByQuestionId(PageNumber page, EFI_QUESTION_ID question_id);
// Looks on `page` first, then on the other pages of its package list.
FORM_CONTROL* FindQuestion(PageNumber page, EFI_QUESTION_ID question_id);
FORM_CONTROL* FindRule(PageNumber page, uint8_t rule_id);

std::optional<VariableNumber> FindVariableByVarstoreId(EFI_VARSTORE_ID id, EFI_HII_HANDLE handle);

std::optional<DevicePath> GetHiiHandleDevicePath(EFI_HII_HANDLE handle);

// Widths in screen cells: of a whole string, and of its longest line.
size_t StringIdCellWidth(EFI_HII_HANDLE handle, EFI_STRING_ID id);
size_t StringIdMaxLineWidth(EFI_HII_HANDLE handle, EFI_STRING_ID id);
