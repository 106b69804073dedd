#include "forms/precompiled.h"

#include "core/form_tables.h"
#include "core/setup_data.h"
#include "forms/build.h"
#include "forms/ifr_readers.h"
#include "forms/lookups.h"
#include "forms/parser.h"
#include "forms/question.h"
#include "forms/storage.h"

namespace {

bool HasForm(IfrOpcode formset, EFI_FORM_ID form_id) {
  for (const IfrOpcode opcode : formset.Scope()) {
    if (opcode.IsForm() && IfrFormId(opcode) == form_id) return true;
  }
  return false;
}

FORM_HANDLE_ITEM* FindFormsetItem(const PrecompiledPage& page) {
  for (FORM_HANDLE_ITEM& item : FormHandleItems) {
    if (item.formset == FormsetTable[page.formset] && HasForm(item.FormsetOpcode(), page.form_id))
      return &item;
  }
  return nullptr;
}

void BindStorage(FORM_CONTROL& question, VariableNumber number) {
  FORM_VARIABLE* variable = GetVariableRecord(number);
  if (!variable || question.opcode.As<EFI_IFR_QUESTION>().VarStoreId == 0) {
    BindQuestion(question, std::nullopt);
    return;
  }
  BindQuestion(question, number);
  if (!variable->hii_handle) variable->hii_handle = question.hii_handle;
}

FORM_CONTROL MakeControl(const PrecompiledControl& stored, const FORM_HANDLE_ITEM& item) {
  FORM_CONTROL control;
  control.hii_handle = item.hii_handle;
  control.kind = static_cast<FORM_CTL_KIND>(stored.kind);
  control.flags = stored.flags;
  control.prompt_id = stored.prompt_id;
  control.help_id = stored.help_id;
  control.question_id = stored.question_id;
  control.destination_page = stored.destination_page;
  control.ref_question_id = stored.ref_question_id;
  control.block = item.package;
  if (stored.opcode_offset != 0) control.opcode = item.package->OpcodeAt(stored.opcode_offset);
  if (stored.condition_offset != 0)
    control.condition = item.package->OpcodeAt(stored.condition_offset);
  control.standard_default = stored.standard_default;
  control.manufacturing_default = stored.manufacturing_default;
  for (const PrecompiledDefault& entry : stored.defaults) {
    control.defaults.push_back({entry.store_id, entry.value});
  }

  if (control.opcode.Is(EFI_IFR_CHECKBOX_OP)) control.kind = CheckboxKind(control.opcode);
  if (control.opcode.IsQuestion() && !control.IsPageLink()) BindStorage(control, stored.variable);
  return control;
}

FORM_PAGE& AddPage(const PrecompiledPage& stored, const FORM_HANDLE_ITEM* item) {
  FORM_PAGE page = PageWithoutControls(stored);
  page.number = FormPageTable.size();
  if (item) {
    page.hii_handle = item->hii_handle;
    AddFormsetSetupVariable(item->formset.guid);
    for (const PrecompiledControl& control : stored.controls) {
      page.controls.push_back(&AddControlRecord(MakeControl(control, *item)));
    }
  }
  return AddPageRecord(std::move(page));
}

// Parsed pages in the place of dropped ones shift the numbers that the setup data counted on.
void Renumber(std::span<FORM_PAGE* const> taken_over) {
  const auto real_number = [&](PageNumber stored) -> PageNumber {
    if (stored >= taken_over.size()) return stored;
    if (taken_over[stored]) return taken_over[stored]->number;
    const PrecompiledPage& dropped = SetupData().pages[stored];
    const FORM_PAGE* parsed =
        FindPageByFormsetAndForm(FormsetTable[dropped.formset].guid, dropped.form_id);
    return parsed ? parsed->number : kRootPage;
  };
  for (FORM_PAGE* page : taken_over) {
    if (!page) continue;
    page->parent = real_number(page->parent);
    for (FORM_CONTROL* control : page->controls) {
      control->destination_page = real_number(control->destination_page);
    }
  }
}

}  // namespace

void TakeOverPrecompiledPages() {
  std::vector<FORM_PAGE*> taken_over;  // By the setup data's page number; null when dropped.
  for (const PrecompiledPage& stored : SetupData().pages) {
    FORM_HANDLE_ITEM* item = stored.number == kRootPage ? nullptr : FindFormsetItem(stored);
    const bool is_outdated =
        item && item->package->bytes.size() != SetupData().formsets[stored.formset].package_length;
    if (is_outdated && !item->precompiled) ParseFormPackage(*item);
    if (item) item->precompiled = true;
    taken_over.push_back(is_outdated ? nullptr : &AddPage(stored, item));
  }
  Renumber(taken_over);
}
