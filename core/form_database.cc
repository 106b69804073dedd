#include "core/form_database.h"

#include <algorithm>
#include <string>

#include "core/form_tables.h"
#include "core/setup_data.h"
#include "platform/firmware.h"
#include "platform/protocols/post_services.h"
#include "platform/uefi/console.h"
#include "platform/uefi/services.h"

std::deque<FORM_PAGE> FormPageTable;
std::deque<FORM_VARIABLE> FormVariableTable;
std::deque<FORMSET_ENTRY> FormsetTable;
std::deque<FORM_CONTROL> FormControlPool;

namespace {

constexpr ptrdiff_t kVariableLimit = 300;
constexpr size_t kControlLimit = 0xFFFD;

// Until a formset is removed there is nothing to reuse, and a build need not search the pool.
size_t free_control_records = 0;

void SeedVariables() {
  const std::vector<FORM_VARIABLE>& seeds = SetupData().variables;
  const size_t known = FormVariableTable.size();
  FormVariableTable.resize(seeds.size());
  for (size_t number = 0; number < seeds.size(); ++number) {
    // Attributes learnt from the store stay, since the cached values do too.
    const uint32_t attributes = FormVariableTable[number].attributes;
    FormVariableTable[number] = seeds[number];
    if (number < known && attributes != 0) FormVariableTable[number].attributes = attributes;
  }
}

}  // namespace

IfrOpcode IfrBlock::OpcodeAt(size_t offset) const {
  return offset < bytes.size() ? IfrOpcode(bytes.bytes().subspan(offset)) : IfrOpcode();
}

const EFI_GUID& FORM_PAGE::FormsetGuid() const {
  static constexpr EFI_GUID kNone = {};
  return formset < FormsetTable.size() ? FormsetTable[formset].guid : kNone;
}

FORM_PAGE PageWithoutControls(const PrecompiledPage& page) {
  FORM_PAGE record;
  record.formset = page.formset;
  record.form_id = page.form_id;
  record.title_id = page.title_id;
  record.number = page.number;
  record.parent = page.parent;
  record.flags = page.flags;
  return record;
}

void SeedFormDatabase() {
  FormPageTable.clear();
  FormControlPool.clear();
  free_control_records = 0;
  FormsetTable.clear();

  SeedVariables();
  for (const PrecompiledFormset& formset : SetupData().formsets) {
    FormsetTable.push_back({formset.guid, formset.formset_class, formset.subclass});
  }
  for (const PrecompiledPage& page : SetupData().pages) {
    FormPageTable.push_back(PageWithoutControls(page));
  }
}

FORM_PAGE* GetPageRecord(size_t page) {
  return page < FormPageTable.size() ? &FormPageTable[page] : nullptr;
}

FORM_VARIABLE* GetVariableRecord(VariableNumber number) {
  return number < FormVariableTable.size() ? &FormVariableTable[number] : nullptr;
}

FORM_CONTROL* GetPageControl(size_t page, size_t index) {
  const FORM_PAGE* record = GetPageRecord(page);
  if (!record || !record->IsLive() || index >= record->controls.size()) return nullptr;
  return record->controls[index];
}

size_t GetPageControlCount(size_t page) {
  const FORM_PAGE* record = GetPageRecord(page);
  return record ? record->controls.size() : 0;
}

bool IsPageModal(size_t page) {
  const FORM_PAGE* record = GetPageRecord(page);
  return record && record->Has(PAGE_MODAL);
}

FORM_CONTROL& AddControlRecord(FORM_CONTROL control) {
  if (free_control_records == 0) return FormControlPool.emplace_back(std::move(control));
  --free_control_records;
  return *std::ranges::find(FormControlPool, nullptr, &FORM_CONTROL::hii_handle) =
             std::move(control);
}

void FreePageControls(FORM_PAGE& page) {
  for (FORM_CONTROL* control : page.controls) *control = {};
  free_control_records += page.controls.size();
  page.controls.clear();
}

FORM_PAGE& AddPageRecord(FORM_PAGE page) {
  if (page.controls.size() > kControlLimit) {
    ShowUnrecoverableError(u"Reached KEST Maximum supported Controls");
  }
  uint16_t ordinal = 0;
  for (FORM_CONTROL* control : page.controls) {
    control->page = page.number;
    control->ordinal = ordinal++;
  }
  if (FORM_PAGE* removed = GetPageRecord(page.number)) return *removed = std::move(page);
  return FormPageTable.emplace_back(std::move(page));
}

VariableNumber AddVariableRecord(const FORM_VARIABLE& variable) {
  const auto is_storage = [](const FORM_VARIABLE& record) { return !(record.flags & VAR_PRIVATE); };
  FormVariableTable.push_back(variable);
  if (is_storage(variable) &&
      std::ranges::count_if(FormVariableTable, is_storage) >= kVariableLimit) {
    ShowUnrecoverableError(u"Reached KEST Maximum supported variables");
  }
  return FormVariableTable.size() - 1;
}

uint16_t FindOrAddFormset(const FORMSET_ENTRY& formset) {
  const size_t index = std::ranges::find(FormsetTable, formset) - FormsetTable.begin();
  if (index == FormsetTable.size()) FormsetTable.push_back(formset);
  return index;
}

void ShowUnrecoverableError(std::u16string_view text) {
  const std::u16string terminated(text);
  // Through the published protocol, as the POST services stand above the form database.
  auto* post = LocateProtocol<POST_SERVICES_PROTOCOL>();
  if (post && !EFI_ERROR(post->InfoBox(u" Unrecoverable Error", terminated.c_str(), 0, nullptr))) {
    return;
  }
  if (gST->ConOut) gST->ConOut->OutputString(gST->ConOut, terminated.c_str());
}

size_t IfrStorageOffset(const FORM_CONTROL& control) {
  if (!control.opcode.IsQuestion()) return 0;
  const FORM_VARIABLE* variable = GetVariableRecord(control.variable);
  if (variable && (variable->flags & (VAR_NAME_VALUE | VAR_PRIVATE))) return 0;

  const size_t offset = control.storage_base + control.opcode.As<EFI_IFR_QUESTION>().VarStoreInfo;
  return IsOrderVariable(control.variable) ? offset + control.sub_key * sizeof(uint16_t) : offset;
}

void SetPageParent(FORM_PAGE& child, PageNumber parent) {
  const FORM_PAGE* ancestor = GetPageRecord(parent);
  for (size_t steps = 0; ancestor && steps < FormPageTable.size(); ++steps) {
    if (ancestor == &child) return;
    if (ancestor->number == kRootPage) {
      child.parent = parent;
      return;
    }
    ancestor = GetPageRecord(ancestor->parent);
  }
}

size_t FormPageCount() { return FormPageTable.size(); }

size_t FormVariableCount() { return FormVariableTable.size(); }

const std::deque<FORM_PAGE>& ListFormPages() { return FormPageTable; }

const std::deque<FORM_VARIABLE>& ListFormVariables() { return FormVariableTable; }

FORM_PAGE* FindFormPage(EFI_HII_HANDLE form) {
  if (form == nullptr) return nullptr;
  const auto page = std::ranges::find(FormPageTable, form, &FORM_PAGE::hii_handle);
  return page == FormPageTable.end() ? nullptr : &*page;
}

FORM_PAGE* FindFormPage(uint16_t formset_class, uint16_t subclass, EFI_FORM_ID form_id) {
  const auto page = std::ranges::find_if(FormPageTable, [&](const FORM_PAGE& candidate) {
    const FORMSET_ENTRY& formset = FormsetTable[candidate.formset];
    return formset.formset_class == formset_class && formset.subclass == subclass &&
           candidate.form_id == form_id;
  });
  return page == FormPageTable.end() ? nullptr : &*page;
}

std::optional<VariableNumber> FindFormVariable(const EFI_GUID& guid) {
  const auto variable = std::ranges::find(FormVariableTable, guid, &FORM_VARIABLE::guid);
  if (variable == FormVariableTable.end()) return std::nullopt;
  return static_cast<VariableNumber>(variable - FormVariableTable.begin());
}
