#include "forms/changes.h"

#include <algorithm>
#include <utility>

#include "core/form_tables.h"
#include "core/hii_strings.h"
#include "core/variables/cache.h"
#include "forms/browser.h"
#include "forms/build.h"
#include "forms/driver_call.h"
#include "forms/front_end.h"
#include "forms/parser.h"
#include "forms/refresh_events.h"
#include "forms/values.h"
#include "platform/firmware.h"

namespace {

constexpr EFI_HII_DATABASE_NOTIFY_TYPE kNotifyTypes[] = {EFI_HII_DATABASE_NOTIFY_NEW_PACK,
                                                         EFI_HII_DATABASE_NOTIFY_REMOVE_PACK,
                                                         EFI_HII_DATABASE_NOTIFY_ADD_PACK};

// The sum of all notifications about one package list. Its forms are read when the node is handled,
// since a driver may replace them several times in one callback.
struct FORM_NOTIFY_NODE {
  EFI_HII_HANDLE hii_handle = nullptr;
  bool is_new = false;  // Even if the handle is known: the firmware reuses handle values.
};

std::vector<FORM_NOTIFY_NODE> FormNotifyQueue;
volatile bool FormNotifyPending = false;
bool FormChangeDrainActive = false;
std::vector<EFI_HANDLE> notify_registrations;

EFI_STATUS QueueFormNotification(uint8_t /*package_type*/, const EFI_GUID* /*package_guid*/,
                                 const EFI_HII_PACKAGE_HEADER* /*package*/, EFI_HII_HANDLE handle,
                                 EFI_HII_DATABASE_NOTIFY_TYPE type) {
  const ScopedTpl lock(TPL_NOTIFY);
  auto node = std::ranges::find(FormNotifyQueue, handle, &FORM_NOTIFY_NODE::hii_handle);
  if (node == FormNotifyQueue.end()) node = FormNotifyQueue.insert(node, {handle});
  node->is_new |= type == EFI_HII_DATABASE_NOTIFY_NEW_PACK;
  FormNotifyPending = true;
  return EFI_SUCCESS;
}

std::vector<FORM_NOTIFY_NODE> TakeFormNotifications() {
  const ScopedTpl lock(TPL_NOTIFY);
  FormNotifyPending = false;
  return std::exchange(FormNotifyQueue, {});
}

// Leaves the pages marked, for a re-parse to take back.
void RemoveFormPages(EFI_HII_HANDLE handle) {
  CloseRefreshEvents(handle);
  for (FORM_PAGE& page : FormPageTable) {
    if (page.hii_handle != handle) continue;
    FrontEnd().drop_tab(page.number);
    if (page.number == CurrentFormPage) RemovedCurrentPage = {handle, page.form_id};
    FreePageControls(page);
    page.removed_from = std::exchange(page.hii_handle, nullptr);
  }
}

void ClearRemovedPageMarks() {
  for (FORM_PAGE& page : FormPageTable) page.removed_from = nullptr;
}

// The variables that a package list keeps itself, rather than in UEFI variables.
std::vector<VariableNumber> RoutedVariablesOf(EFI_HII_HANDLE handle) {
  std::vector<VariableNumber> numbers;
  for (VariableNumber number = 0; number < FormVariableTable.size(); ++number) {
    const FORM_VARIABLE& variable = FormVariableTable[number];
    if (variable.hii_handle == handle && !IsDirectNvramVariable(number, variable))
      numbers.push_back(number);
  }
  return numbers;
}

void ReopenRemovedPage() {
  const RemovedPage removed = *std::exchange(RemovedCurrentPage, std::nullopt);
  const auto successor = std::ranges::find_if(FormPageTable, [&](const FORM_PAGE& page) {
    return page.IsLive() && page.hii_handle == removed.hii_handle &&
           page.form_id == removed.form_id;
  });
  FrontEnd().go_to_page(successor == FormPageTable.end() ? DriverPageParent : successor->number);
}

void AnnounceNewPages(EFI_HII_HANDLE handle, size_t old_variable_count) {
  FinishFormTables();
  FrontEnd().rebind_pages();
  if (!WorkingVariableCache.exists()) return;
  for (const PageNumber page : RefreshVariableCache(handle, old_variable_count)) {
    FrontEnd().build_rows(page, page + 1);
  }
  if (RemovedCurrentPage) ReopenRemovedPage();
}

void AddFormsetAtRuntime(FORM_HANDLE_ITEM added) {
  EFI_HII_HANDLE handle = added.hii_handle;
  const size_t old_variable_count = FormVariableTable.size();
  added.counted = !EFI_ERROR(ParseFormPackage(added));
  FormHandleItems.push_back(std::move(added));
  // It may have taken over the records that a removed list left behind.
  for (const VariableNumber number : RoutedVariablesOf(handle)) {
    if (number < old_variable_count) RefreshVariableCacheEntry(number);
  }
  AnnounceNewPages(handle, old_variable_count);
}

void RemoveFormsetAtRuntime(EFI_HII_HANDLE handle) {
  RemoveFormPages(handle);
  ClearRemovedPageMarks();
  std::erase_if(FormHandleItems, [handle](const auto& item) { return item.hii_handle == handle; });
  // Edits that can no longer be saved go with their driver.
  for (const VariableNumber number : RoutedVariablesOf(handle)) {
    FormVariableTable[number].hii_handle = nullptr;
    RefreshVariableCacheEntry(number);
  }
  AnnounceNewPages(handle, FormVariableTable.size());
}

void ReparseFormset(FORM_HANDLE_ITEM& item, FORM_HANDLE_ITEM updated) {
  const size_t old_variable_count = FormVariableTable.size();
  RemoveFormPages(item.hii_handle);
  updated.precompiled = item.precompiled;
  updated.counted = !EFI_ERROR(ParseFormPackage(updated)) && !updated.precompiled;
  item = std::move(updated);
  ClearRemovedPageMarks();
  AnnounceNewPages(item.hii_handle, old_variable_count);
}

void HandleFormNotification(const FORM_NOTIFY_NODE& node) {
  FORM_HANDLE_ITEM* held = FindFormHandleItem(node.hii_handle);
  std::optional<FORM_HANDLE_ITEM> current = ExportFormPackage(node.hii_handle);
  if (held && current && !node.is_new) {
    ReparseFormset(*held, std::move(*current));
    return;
  }
  if (held) RemoveFormsetAtRuntime(node.hii_handle);
  // Under SendForm, a list that was there but was not asked for stays out when it is updated.
  const bool is_wanted = node.is_new || SendFormHandles.empty();
  if (current && is_wanted) AddFormsetAtRuntime(std::move(*current));
}

void ProcessFormNotifications() {
  for (const FORM_NOTIFY_NODE& node : TakeFormNotifications()) HandleFormNotification(node);
}

}  // namespace

void ApplyFormPackageChanges() {
  if (HiiCallActive() || FormChangeDrainActive) return;
  FormChangeDrainActive = true;
  RefreshSignalledControls();
  if (FormNotifyPending) ProcessFormNotifications();
  FormChangeDrainActive = false;
}

EFI_STATUS StartFollowingFormChanges() {
  for (const EFI_HII_DATABASE_NOTIFY_TYPE type : kNotifyTypes) {
    EFI_HANDLE registration = nullptr;
    const EFI_STATUS status = Hii.database->RegisterPackageNotify(
        Hii.database, EFI_HII_PACKAGE_FORMS, nullptr, QueueFormNotification, type, &registration);
    if (EFI_ERROR(status)) {
      StopFollowingFormChanges();
      return status;
    }
    notify_registrations.push_back(registration);
  }
  return EFI_SUCCESS;
}

void StopFollowingFormChanges() {
  for (EFI_HANDLE registration : std::exchange(notify_registrations, {})) {
    Hii.database->UnregisterPackageNotify(Hii.database, registration);
  }
  DropFormNotifications();
  RemovedCurrentPage.reset();
}

void DropFormNotifications() { TakeFormNotifications(); }
