#include "core/boot/order.h"

#include <algorithm>

#include "core/boot/deletion.h"
#include "core/boot/first_failure.h"
#include "core/boot/legacy_order.h"
#include "core/boot/menu.h"
#include "core/boot/option_family.h"
#include "core/boot/variable_names.h"
#include "core/form_database.h"
#include "core/hooks.h"
#include "core/languages.h"
#include "core/setup_data.h"
#include "core/state.h"
#include "core/variables/cache.h"
#include "platform/firmware.h"
#include "platform/ranges.h"
#include "platform/variable.h"

namespace {

using Order = std::vector<uint16_t>;

// Nothing when the order is stored but could not be read, as when pool ran out: that is no empty
// order, and normalising it would lose the user's.
std::optional<Order> ReadStoredOrderIfReadable(const OptionFamily& family) {
  const Buffer stored = ReadVariableToBuffer(family.order_name, kGlobalVariableGuid);
  if (!stored && VariableExists(family.order_name, kGlobalVariableGuid)) return std::nullopt;
  return ParseOptionNumbers(stored.bytes());
}

Order ReadStoredOrder(const OptionFamily& family) {
  return ReadStoredOrderIfReadable(family).value_or(Order{});
}

EFI_STATUS WriteOrder(const OptionFamily& family, const Order& order) {
  if (order == ReadStoredOrder(family)) return EFI_SUCCESS;  // Spares the flash.
  return WriteVariable(family.order_name, kGlobalVariableGuid, kStoredRuntime, BytesOf(order));
}

std::optional<Order> NormalizedOrder(const OptionFamily& family) {
  const std::optional<Order> stored = ReadStoredOrderIfReadable(family);
  if (!stored) return std::nullopt;
  Order order;
  const auto place = [&](const BOOT_OPTION& option) {
    if (!Contains(order, option.number)) order.push_back(option.number);
  };
  for (const uint16_t number : *stored) {
    const BOOT_OPTION* option = family.Find(number);
    if (option && option->active()) place(*option);
  }
  for (const BOOT_OPTION& option : family.options) {
    if (option.active()) place(option);
  }
  std::ranges::for_each(family.options, place);
  return order;
}

EFI_STATUS PublishOptionCount(const OptionFamily& family) {
  const auto count = static_cast<uint16_t>(family.options.size());
  return WriteVariable(family.count_name, family.count_guid, kVolatileBootOnly, AsBytes(count));
}

// Changes nothing but the attributes, in case someone else has rewritten the rest meanwhile.
EFI_STATUS StoreAttributes(const BOOT_OPTION& option) {
  const char16_t* name = option.variable_name.c_str();
  Buffer value = ReadVariableToBuffer(name, kGlobalVariableGuid);
  ByteReader stored(value.bytes());
  if (stored.U32() == option.attributes || !stored.ok()) return EFI_SUCCESS;
  CopyBytes(value.bytes(), AsBytes(option.attributes));
  return WriteVariable(name, kGlobalVariableGuid, kStoredRuntime, value.bytes());
}

// An option that the user can see is active exactly when the edited order lists it.
EFI_STATUS SaveActiveStates(const OptionFamily& family, const Order& edited) {
  FirstFailure failure;
  for (BOOT_OPTION& option : family.options) {
    if (option.hidden()) continue;
    option.attributes &= ~LOAD_OPTION_ACTIVE;
    if (Contains(edited, option.number)) option.attributes |= LOAD_OPTION_ACTIVE;
    failure.Note(StoreAttributes(option));
  }
  return failure.status();
}

// The stored order names the disabled options where the edited one has markers.
Order WithDisabledOptions(const OptionFamily& family, Order order) {
  auto marker = order.begin();
  for (const BOOT_OPTION& option : family.options) {
    if (option.active() || option.hidden()) continue;
    marker = std::find(marker, order.end(), family.disabled_marker);
    if (marker == order.end()) break;
    *marker = option.number;
  }
  return order;
}

EFI_STATUS SaveOrder(const OptionFamily& family) {
  const Order edited = ParseOptionNumbers(WorkingVariableCache[family.order_variable].bytes());
  // An order that was never read says nothing about the options.
  if (edited.empty() && !family.options.empty()) return EFI_SUCCESS;

  FirstFailure failure;
  failure.Note(SaveActiveStates(family, edited));
  const Order order = WithDisabledOptions(family, edited);
  if (&family == &kBootFamily && order != ReadStoredOrder(family)) {
    SignalNamedEvent(BOOT_ORDER_CHANGED_EVENT);
  }
  failure.Note(WriteOrder(family, order));
  return failure.status();
}

EFI_STATUS SavePlainVariable(VariableNumber number) {
  Buffer& value = WorkingVariableCache.Entry(number);
  if (value.empty()) return EFI_SUCCESS;
  const bool changed = IsVariableChanged(number);
  // Another driver may have stored newer values since its storage was read.
  const bool belongs_to_board = number < SetupData().variables.size();
  if (!changed && !belongs_to_board) return EFI_SUCCESS;
  // The cached value of a driver's variable that did not exist ends with the last edit.
  const size_t declared_size = belongs_to_board ? 0 : ListFormVariables()[number].size;
  if (value.size() < declared_size && !ResizePoolBuffer(value, declared_size)) {
    return EFI_OUT_OF_RESOURCES;
  }

  const EFI_STATUS status = WriteEngineVariable(number, value.bytes());
  return changed ? status : EFI_SUCCESS;
}

EFI_STATUS SaveVariable(VariableNumber number) {
  switch (number) {
    case kVarBootOrder:
      return SaveOrder(kBootFamily);
    case kVarDriverOrder:
      return SaveOrder(kDriverFamily);
    case kVarLegacyDevOrder:
      return SaveBootOrderVariables();
    default:
      return SavePlainVariable(number);
  }
}

void TellBoardOfChangedSettings() {
  if (const auto variable = FindVariableByKind()) {
    SetVariableCacheNumber(*variable, 0, sizeof(uint16_t), 1);
  }
}

}  // namespace

std::vector<uint16_t> ReadStoredBootOrder() { return ReadStoredOrder(kBootFamily); }

std::vector<uint16_t> CachedBootOrder() {
  return ParseOptionNumbers(GetEngineVariable(kVarBootOrder).bytes());
}

EFI_STATUS NormalizeBootOrder() {
  const std::optional<Order> order = NormalizedOrder(kBootFamily);
  const EFI_STATUS status = order ? WriteOrder(kBootFamily, *order) : EFI_OUT_OF_RESOURCES;
  RebuildLegacyGroups();
  RefreshVariableCacheEntry(kVarBootOrder);
  RefreshVariableCacheEntry(kVarLegacyDevOrder);
  PublishOptionCount(kBootFamily);
  PublishBootMenuEntryCount();
  return status;
}

EFI_STATUS NormalizeDriverOrder() {
  const std::optional<Order> order = NormalizedOrder(kDriverFamily);
  const EFI_STATUS status = order ? WriteOrder(kDriverFamily, *order) : EFI_OUT_OF_RESOURCES;
  PublishOptionCount(kDriverFamily);
  RefreshVariableCacheEntry(kVarDriverOrder);
  return status;
}

EFI_STATUS WriteSetupVariables(std::vector<VariableNumber>* unsaved) {
  SignalNamedEvent(BEFORE_SAVE_EVENT);
  if (SettingsChangedFlag) TellBoardOfChangedSettings();

  FirstFailure failure;
  const auto note = [&](VariableNumber number, EFI_STATUS status) {
    failure.Note(status);
    if (EFI_ERROR(status) && unsaved) unsaved->push_back(number);
  };
  for (VariableNumber number = 0; number < WorkingVariableCache.size(); ++number) {
    note(number, SaveVariable(number));
  }
  note(kVarBootOrder, CommitOptionDeletions());
  // From now on, discarding goes back to the saved language.
  SetupEntryLanguage = ReadEngineVariable(kVarLanguage);

  RunHook(HOOK_AFTER_SAVE);
  SignalNamedEvent(AFTER_SAVE_EVENT);
  // EFI_ABORTED is kept for the refusal, of which the user has already been told.
  return failure.status() == EFI_ABORTED ? EFI_DEVICE_ERROR : failure.status();
}
