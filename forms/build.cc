#include "forms/build.h"

#include <algorithm>

#include "core/form_tables.h"
#include "core/hii_strings.h"
#include "core/variables/cache.h"
#include "forms/browser.h"
#include "forms/changes.h"
#include "forms/links.h"
#include "forms/parser.h"
#include "forms/precompiled.h"
#include "forms/refresh_events.h"
#include "platform/debug.h"
#include "platform/variable.h"

std::vector<FORM_HANDLE_ITEM> FormHandleItems;

namespace {

std::vector<EFI_HII_HANDLE> ListFormHandles() {
  if (!SendFormHandles.empty()) return SendFormHandles;

  const auto list = [](size_t& size, EFI_HII_HANDLE* handles) {
    return Hii.database->ListPackageLists(Hii.database, EFI_HII_PACKAGE_FORMS, nullptr, &size,
                                          handles);
  };
  size_t size = 0;
  if (list(size, nullptr) != EFI_BUFFER_TOO_SMALL) return {};
  std::vector<EFI_HII_HANDLE> handles(size / sizeof(EFI_HII_HANDLE));
  if (EFI_ERROR(list(size, handles.data()))) return {};
  return handles;
}

Buffer ExportPackageList(EFI_HII_HANDLE handle) {
  // A null handle would export the whole database.
  if (!handle) return {};
  const auto export_into = [handle](size_t& size, uint8_t* bytes) {
    return Hii.database->ExportPackageLists(Hii.database, handle, &size,
                                            reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(bytes));
  };
  size_t size = 0;
  if (export_into(size, nullptr) != EFI_BUFFER_TOO_SMALL) return {};
  Buffer list = Buffer::Allocate(size);
  if (!list || EFI_ERROR(export_into(size, list.data()))) return {};
  return list;
}

// With its header; empty when the list has none.
ByteSpan FindFormPackage(ByteSpan list) {
  ByteReader in(list);
  in.Skip(sizeof(EFI_HII_PACKAGE_LIST_HEADER));
  while (!in.empty()) {
    const auto header = ByteReader(in).Read<EFI_HII_PACKAGE_HEADER>();
    if (header.Length() < sizeof header) break;
    const ByteSpan package = in.Bytes(header.Length());
    if (header.Type() == EFI_HII_PACKAGE_FORMS) return package;
  }
  return {};
}

// A driver's variable must not land on a number that has a meaning of its own.
void ReserveEngineVariableNumbers() {
  FORM_VARIABLE unused;
  unused.flags = VAR_NO_WRITE | VAR_CACHE_ONLY;
  if (FormVariableTable.size() < kReservedVariableCount)
    FormVariableTable.resize(kReservedVariableCount, unused);
}

void PublishDynamicPageCount() {
  const uint64_t count = std::ranges::count(FormHandleItems, true, &FORM_HANDLE_ITEM::counted);
  WriteVariable(kDynamicPageCountName, kDynamicPageCountGuid, kVolatileBootOnly, AsBytes(count));
  RefreshVariableCacheEntry(kVarDynamicPageCount);
  DebugPrint("Forms: %d driver formsets, %d pages\n", count,
             std::ranges::count_if(FormPageTable, &FORM_PAGE::IsLive));
}

}  // namespace

EFI_STATUS BuildFormDatabase() {
  if (const EFI_STATUS status = LocateHiiProtocols(); EFI_ERROR(status)) return status;
  FreeFormDatabase();
  if (const EFI_STATUS status = StartFollowingFormChanges(); EFI_ERROR(status)) return status;

  for (EFI_HII_HANDLE handle : ListFormHandles()) {
    if (FindFormHandleItem(handle)) continue;
    if (auto item = ExportFormPackage(handle)) FormHandleItems.push_back(std::move(*item));
  }

  ReserveEngineVariableNumbers();
  FormPageTable.clear();
  TakeOverPrecompiledPages();
  if (FormPageTable.empty()) FormPageTable.emplace_back();
  for (FORM_HANDLE_ITEM& item : FormHandleItems) {
    if (!item.precompiled) item.counted = !EFI_ERROR(ParseFormPackage(item));
  }
  FinishFormTables();
  return EFI_SUCCESS;
}

void FreeFormDatabase() {
  StopFollowingFormChanges();
  CloseRefreshEvents();
  FormHandleItems.clear();
  DriverPageParent = kRootPage;
  SeedFormDatabase();
}

FORM_HANDLE_ITEM* FindFormHandleItem(EFI_HII_HANDLE handle) {
  const auto item = std::ranges::find(FormHandleItems, handle, &FORM_HANDLE_ITEM::hii_handle);
  return item == FormHandleItems.end() ? nullptr : &*item;
}

std::optional<FORM_HANDLE_ITEM> ExportFormPackage(EFI_HII_HANDLE handle) {
  const Buffer list = ExportPackageList(handle);
  const ByteSpan package = FindFormPackage(list.bytes());
  if (package.empty()) return std::nullopt;
  if (!IsWellFormedIfr(package.subspan(sizeof(EFI_HII_PACKAGE_HEADER)))) {
    DebugPrint("Forms: passing over the malformed form package of list %p\n", handle);
    return std::nullopt;
  }

  FORM_HANDLE_ITEM item;
  item.hii_handle = handle;
  item.package = MakeRef<IfrBlock>();
  item.package->bytes = Buffer::CopyOf(package);
  if (!item.FormsetOpcode().Is(EFI_IFR_FORM_SET_OP)) return std::nullopt;
  item.formset = ReadFormsetClass(item.FormsetOpcode());
  return item;
}

void FinishFormTables() {
  for (const FORM_PAGE& page : FormPageTable) {
    for (FORM_CONTROL* control : page.controls) {
      ResolveCrossFormsetLink(page, *control);
      if (control->Has(CTL_REFRESH_EVENT)) AddRefreshEvent(*control);
    }
  }
  LinkRootPage();
  PublishDynamicPageCount();
}

FORMSET_ENTRY ReadFormsetClass(IfrOpcode formset) {
  FORMSET_ENTRY entry = {formset.As<EFI_IFR_FORM_SET>().Guid};
  for (const IfrOpcode opcode : formset.Children()) {
    if (!opcode.Is(EFI_IFR_GUID_OP)) continue;
    const auto extension = opcode.As<EFI_IFR_GUID_EXTENSION>();
    if (extension.ExtendOpCode == EFI_IFR_EXTEND_OP_CLASS) entry.formset_class = extension.Value;
    if (extension.ExtendOpCode == EFI_IFR_EXTEND_OP_SUBCLASS) entry.subclass = extension.Value;
  }
  return entry;
}
