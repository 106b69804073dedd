#include "forms/defaults.h"

#include <algorithm>

#include "core/boot/legacy_bios.h"
#include "core/boot/legacy_order.h"
#include "core/hooks.h"
#include "core/languages.h"
#include "core/passwords.h"
#include "core/variables/cache.h"
#include "core/variables/nvram_store.h"
#include "forms/build.h"
#include "forms/callbacks.h"
#include "platform/board_variables.h"
#include "platform/device_path.h"
#include "platform/variable.h"

namespace {

void CopyVariableFromDefaultsStore(VariableNumber number, const NVRAM_STORE_DESCRIPTOR& store,
                                   VARIABLE_CACHE_ENTRY& entry) {
  const FORM_VARIABLE& variable = ListFormVariables()[number];
  const std::optional<ByteSpan> value =
      NvramStoreGetVariable(store, variable.Name(), variable.guid);
  if (!value) return;
  // Loading defaults never changes the passwords.
  const size_t kept =
      number == kVarPasswords ? std::min(entry.size(), offsetof(PASSWORD_RECORD, quiet_boot)) : 0;
  if (value->size() <= kept) return;
  if (entry.size() < value->size() && !ResizePoolBuffer(entry, value->size())) return;
  CopyBytes(entry.bytes().subspan(kept), value->subspan(kept));
}

void ApplyDefaultsStore(const char16_t* name, VariableCache& cache) {
  const Buffer image = ReadVariableToBuffer(name, kDefaultStoresGuid);
  const NVRAM_STORE_DESCRIPTOR store = NvramStoreInit(image.bytes());
  for (VariableNumber number = 0; number < FormVariableCount(); ++number) {
    CopyVariableFromDefaultsStore(number, store, cache.Entry(number));
  }
}

void LoadDefaultOrders() {
  for (const VariableNumber order : {kVarBootOrder, kVarLegacyDevOrder, kVarDriverOrder}) {
    FreePoolAndClear(MfgDefaultsCache.Entry(order));
  }
  StdDefaultsCache.Entry(kVarBootOrder) =
      ReadVariableToBuffer(kDefaultBootOrderName, kDefaultBootOrderGuid);
  StdDefaultsCache.Entry(kVarDriverOrder) =
      ReadVariableToBuffer(u"DefaultDriverOrder", kDefaultDriverOrderGuid);
  StdDefaultsCache.Entry(kVarLegacyDevOrder) = ResortDefaultLegacyOrder(
      ReadVariableToBuffer(kDefaultLegacyOrderName, kDefaultLegacyOrderGuid).bytes());
}

// Whoever reads the record takes one of another size for no record at all.
void PadPasswordRecord() {
  if (ReadEngineVariable(kVarPasswords).size() >= sizeof(PASSWORD_RECORD)) return;
  PASSWORD_RECORD record = {};
  CopyBytes(AsWritableBytes(record), WorkingVariableCache[kVarPasswords].bytes());
  WriteEngineVariable(kVarPasswords, AsBytes(record));
  ReloadVariableCacheEntry(MfgDefaultsCache.Entry(kVarPasswords), kVarPasswords);
  ReloadVariableCacheEntry(StdDefaultsCache.Entry(kVarPasswords), kVarPasswords);
}

EFI_STATUS BuildDatabaseAndCaches() {
  if (const EFI_STATUS status = BuildFormDatabase(); EFI_ERROR(status)) return status;
  CallbackAllInteractive(ENGINE_CALLBACK_ACTION::kFormOpen);
  if (const EFI_STATUS status = LoadVariableDefaults(); EFI_ERROR(status)) return status;
  if (const EFI_STATUS status = LoadVariableCache(&StdDefaultsCache); EFI_ERROR(status)) {
    return status;
  }
  CallbackAllInteractive(ENGINE_CALLBACK_ACTION::kRetrieve);
  PadPasswordRecord();
  return EFI_SUCCESS;
}

// Nothing unless the groups make up the whole value.
std::optional<std::vector<LEGACY_DEV_ORDER_GROUP>> ReadAllGroups(ByteSpan value) {
  std::vector<LEGACY_DEV_ORDER_GROUP> groups = ReadLegacyGroups(value);
  size_t size = 0;
  for (const LEGACY_DEV_ORDER_GROUP& group : groups) size += group.size();
  if (size != value.size()) return std::nullopt;
  return groups;
}

bool StartsWithUsbDevice(const LEGACY_DEV_ORDER_GROUP& group, const BbsInfo& bbs) {
  if (group.devices.empty()) return false;
  const BBS_TABLE* device = bbs.Find(LEGACY_DEV_ORDER_GROUP::BbsIndex(group.devices.front()));
  return device && IsUsbDevice(device->DeviceHandle);
}

// USB drives count as hard disks but have a group of their own.
bool IsSameGroup(const LEGACY_DEV_ORDER_GROUP& a, const LEGACY_DEV_ORDER_GROUP& b,
                 const BbsInfo& bbs) {
  return a.type == b.type &&
         (a.type != BBS_HARDDISK || StartsWithUsbDevice(a, bbs) == StartsWithUsbDevice(b, bbs));
}

}  // namespace

EFI_STATUS PrepareSetupVariables() {
  const EFI_STATUS status = BuildDatabaseAndCaches();
  FreeVariableStoreCopy();
  return status;
}

EFI_STATUS LoadVariableDefaults() {
  if (const EFI_STATUS status = LoadDefaultsFromStores(); EFI_ERROR(status)) return status;
  SetupEntryLanguage = ReadEngineVariable(kVarLanguage);
  LoadDefaultOrders();
  RunHook(HOOK_DEFAULT_ORDERS_LOADED);
  return EFI_SUCCESS;
}

EFI_STATUS LoadDefaultsFromStores() {
  VariableCache stored;
  for (VariableNumber number = 0; number < FormVariableCount(); ++number) {
    stored.Entry(number) = ReadEngineVariable(number);
  }
  std::optional<VariableCache> copy = stored.Clone();
  if (!copy) return EFI_OUT_OF_RESOURCES;
  StdDefaultsCache = std::move(stored);
  MfgDefaultsCache = *std::move(copy);

  for (const FORM_PAGE& page : ListFormPages()) {
    if (page.IsLive()) StorePageDefaults(page);
  }
  ApplyDefaultsStore(u"StdDefaults", StdDefaultsCache);
  ApplyDefaultsStore(u"MfgDefaults", MfgDefaultsCache);
  return EFI_SUCCESS;
}

Buffer ResortDefaultLegacyOrder(std::span<const uint8_t> default_order) {
  BbsInfo bbs;
  if (default_order.empty() || EFI_ERROR(GetBbsInfo(bbs))) return {};
  Buffer live_order = ReadVariableToBuffer(kLegacyDevOrderName, kLegacyDevOrderGuid);
  const auto live_groups = ReadAllGroups(live_order.bytes());
  const auto default_groups = ReadAllGroups(default_order);
  if (live_order.size() != default_order.size() || !live_groups || !default_groups) return {};

  std::vector<uint8_t> result;
  for (const LEGACY_DEV_ORDER_GROUP& live : *live_groups) {
    const auto match = std::ranges::find_if(
        *default_groups, [&](const auto& group) { return IsSameGroup(group, live, bbs); });
    if (match != default_groups->end()) match->AppendTo(result);
    if (result.size() > default_order.size()) break;
  }
  if (result.size() != default_order.size()) return live_order;
  return Buffer::CopyOf(result);
}

bool IsUsbDevice(EFI_HANDLE handle) {
  const std::optional<DevicePath> path = DevicePath::OfHandle(handle);
  return path && (path->Find(kUsbNode) || path->Find(kUsbClassNode) || path->Find(kUsbWwidNode));
}
