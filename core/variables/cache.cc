// The caches themselves, and how they are filled from the stores.
#include "core/variables/cache.h"

#include <algorithm>

#include "core/form_database.h"
#include "core/variables/list_values.h"
#include "platform/variable.h"

VariableCache WorkingVariableCache;
VariableCache VariableStoreCopy;
VariableCache StdDefaultsCache;
VariableCache MfgDefaultsCache;

namespace {

// Until the forms engine installs its routing.
ConfigVariableAccess config_access = {
    .extract = [](const FORM_VARIABLE&, Buffer&, size_t, size_t) { return EFI_NOT_READY; },
    .route = [](const FORM_VARIABLE&, std::span<const uint8_t>) { return EFI_NOT_READY; },
};

constexpr uint32_t kSettingsModifiedVarstoreId = 0xF017;

// The working values as they were before the user touched them.
VariableCache unchanged_values;

// Asked anew on each round of a loop, because reading a variable may lead a driver to add forms,
// which lengthens the table.
size_t VariableCount() { return FormVariableCount(); }

// Gives no error of its own: callers notice that memory ran out when the copy's size differs from
// the original's.
Buffer Duplicate(const Buffer& value) {
  return value.empty() ? Buffer() : Buffer::CopyOf(value.bytes());
}

// Takes a separate copy of the working value, so that later edits in place show up as a difference
// in IsVariableChanged.
void MarkUnchanged(VariableNumber number) {
  unchanged_values.Entry(number) = Duplicate(WorkingVariableCache[number]);
}

// A count that differs means that forms were added after the copy was made, so the copy lacks
// their variables and has to be read anew.
bool CanReuseStoreCopy() {
  return VariableStoreCopy.size() == VariableCount() && EngineState > ENGINE_STATE::kEnteringSetup;
}

void ReadStoreCopy() {
  VariableStoreCopy.Free();
  for (VariableNumber number = 0; number < VariableCount(); ++number) {
    // Read before the entry is looked up: the driver that is asked may add forms.
    Buffer value = ReadEngineVariable(number);
    VariableStoreCopy.Entry(number) = std::move(value);
  }
}

// The number is checked against the variable table and not against the cache's length, since a
// short cache may still grow. A cache that was never loaded is refused, or a single write would
// make it look loaded.
bool CanAccess(const VariableCache& cache, VariableNumber number, size_t width) {
  return cache.exists() && number < VariableCount() && width > 0;
}

// A variable may have come into being since the cache was loaded.
void FillEmptyEntry(VariableCache& cache, VariableNumber number) {
  // A private variable has no store to ask, so it starts with a buffer of its declared size.
  const FORM_VARIABLE& variable = ListFormVariables()[number];
  Buffer value =
      variable.flags & VAR_PRIVATE ? Buffer::Allocate(variable.size) : ReadEngineVariable(number);
  cache.Entry(number) = std::move(value);
  // Only the working cache has a baseline. Without this, a value that was merely fetched would
  // count as an edit by the user.
  if (&cache == &WorkingVariableCache) MarkUnchanged(number);
}

// The language and the orders get their defaults from elsewhere.
bool HasFormDefault(const FORM_CONTROL& control) {
  return control.variable != kVarLanguage && control.variable != kVarBootOrder &&
         control.variable != kVarLegacyDevOrder && !control.standard_default.empty() &&
         control.opcode && IfrStorageOffset(control) != kNoStorageOffset;
}

// The status is dropped on purpose: a cache that does not exist or an empty default simply writes
// nothing.
void StoreDefault(VariableCache& cache, const FORM_CONTROL& control, ByteSpan value) {
  VariableCacheAccess(kCacheWrite, cache, control.variable, IfrStorageOffset(control), value);
}

// All three caches start from the stored value, and StorePageDefaults then overwrites just the
// bytes for which a control declares a default. A variable that cannot be read stays empty in each
// of them.
void CacheNewVariable(VariableNumber number) {
  const Buffer value = ReadEngineVariable(number);
  for (VariableCache* cache : {&WorkingVariableCache, &StdDefaultsCache, &MfgDefaultsCache}) {
    if (cache->exists()) cache->Entry(number) = Duplicate(value);
  }
  MarkUnchanged(number);
}

}  // namespace

// Reading never grows the cache: a number past the end gives one shared empty entry.
const VARIABLE_CACHE_ENTRY& VariableCache::operator[](VariableNumber number) const {
  static const VARIABLE_CACHE_ENTRY kEmpty;
  return number < entries_.size() ? entries_[number] : kEmpty;
}

// Entry(9) on a cache of four entries makes it ten long, with 4 to 8 empty. Growing may move the
// entries, so a reference to another entry must not be kept across this call.
VARIABLE_CACHE_ENTRY& VariableCache::Entry(VariableNumber number) {
  Grow(size_t{number} + 1);
  return entries_[number];
}

void VariableCache::Grow(size_t count) {
  if (count > entries_.size()) entries_.resize(count);
}

std::optional<VariableCache> VariableCache::Clone() const {
  VariableCache copy;
  for (const VARIABLE_CACHE_ENTRY& entry : entries_) {
    // A size that differs means that the duplicate failed; the half-built copy is then dropped.
    if (copy.entries_.emplace_back(Duplicate(entry)).size() != entry.size()) return std::nullopt;
  }
  return copy;
}

void InstallConfigVariableAccess(const ConfigVariableAccess& access) { config_access = access; }

const ConfigVariableAccess& ConfigAccess() { return config_access; }

Buffer ReadEngineVariable(VariableNumber number) {
  FORM_VARIABLE* variable = GetVariableRecord(number);
  if (!variable) return {};
  // The working value is the only one there is, so this gives nothing while the working cache is
  // freed.
  if (variable->flags & VAR_CACHE_ONLY) return GetVariableCacheBuffer(number);
  if (IsDirectNvramVariable(number, *variable)) {
    // Kept in the record, because WriteEngineVariable passes the same attributes on, and UEFI
    // takes a write with attributes of zero as a deletion.
    if (variable->attributes == 0) variable->attributes = kStoredRuntime;
    return ReadVariableToBuffer(variable->name, variable->guid, &variable->attributes);
  }
  Buffer value;
  if (EFI_ERROR(ConfigAccess().extract(*variable, value, 0, variable->size))) return {};
  return value;
}

EFI_STATUS WriteEngineVariable(VariableNumber number, std::span<const uint8_t> value) {
  const FORM_VARIABLE* variable = GetVariableRecord(number);
  if (!variable || value.data() == nullptr) return EFI_INVALID_PARAMETER;
  // A variable that is never written skips the store but still goes through the refresh below,
  // which makes its value count as unchanged.
  if (!(variable->flags & VAR_NO_WRITE)) {
    const EFI_STATUS status =
        IsDirectNvramVariable(number, *variable)
            ? WriteVariable(variable->name, variable->guid, variable->attributes, value)
            : ConfigAccess().route(*variable, value);
    if (EFI_ERROR(status)) return status;
  }
  // Reached only when the write succeeded or was not needed; after a failure the working value
  // stays marked as changed, so it can be saved again.
  RefreshVariableCacheEntry(number);
  return EFI_SUCCESS;
}

EFI_STATUS ReadAllVariables(VariableCache& cache) {
  if (!CanReuseStoreCopy()) {
    ReadStoreCopy();
  } else if (!VariableStoreCopy[kVarDynamicPageCount].empty()) {
    // This one variable is read again even when the rest of the copy is reused.
    ReloadVariableCacheEntry(VariableStoreCopy.Entry(kVarDynamicPageCount), kVarDynamicPageCount);
  }
  // The copy is completed before `cache` is touched, so running out of memory leaves the old
  // contents in place.
  std::optional<VariableCache> copy = VariableStoreCopy.Clone();
  if (!copy) return EFI_OUT_OF_RESOURCES;
  cache = *std::move(copy);
  return EFI_SUCCESS;
}

EFI_STATUS LoadVariableCache(const VariableCache* defaults) {
  // A working cache means that this is a reload, which must see the stores as they are now. On a
  // first load, a copy that was read earlier may still serve.
  if (WorkingVariableCache.exists()) FreeVariableStoreCopy();
  WorkingVariableCache.Free();
  unchanged_values.Free();
  if (VariableCount() == 0) return EFI_NOT_FOUND;
  EFI_STATUS status = ReadAllVariables(WorkingVariableCache);
  if (EFI_ERROR(status)) return status;

  for (VariableNumber number = 0; number < WorkingVariableCache.size(); ++number) {
    VARIABLE_CACHE_ENTRY& entry = WorkingVariableCache.Entry(number);
    if (entry.empty() && defaults) {
      entry = Duplicate((*defaults)[number]);
      // The loop goes on after a failure, so the other variables are still loaded and marked; the
      // caller learns of it from the status.
      if (entry.size() != (*defaults)[number].size()) status = EFI_OUT_OF_RESOURCES;
    }
    // Done before the baseline is taken, so that what it changes in the value does not count as an
    // edit.
    MarkDisabledEntries(number, entry.bytes());
    MarkUnchanged(number);
  }
  return status;
}

void FreeVariableStoreCopy() { VariableStoreCopy.Free(); }

void FreeVariableCaches() {
  for (VariableCache* cache : {&WorkingVariableCache, &VariableStoreCopy, &StdDefaultsCache,
                               &MfgDefaultsCache, &unchanged_values}) {
    cache->Free();
  }
}

// Leaves the baseline and the disabled marks alone, which suits VariableStoreCopy, whose values
// stay in their stored form.
void ReloadVariableCacheEntry(VARIABLE_CACHE_ENTRY& entry, VariableNumber number) {
  entry = ReadEngineVariable(number);
}

// An unsaved edit of this variable is lost: the stored value replaces it and becomes the new
// baseline.
void RefreshVariableCacheEntry(VariableNumber number) {
  if (!WorkingVariableCache.exists() || number >= VariableCount()) return;
  Buffer value = ReadEngineVariable(number);
  MarkDisabledEntries(number, value.bytes());
  VARIABLE_CACHE_ENTRY& entry = WorkingVariableCache.Entry(number);
  if (value.size() == entry.size()) {
    CopyBytes(entry.bytes(), value.bytes());  // Board drivers may hold a pointer to the entry.
  } else {
    entry = std::move(value);
  }
  MarkUnchanged(number);
}

// Compares contents, so a setting that was changed and then set back counts as unchanged.
bool IsVariableChanged(VariableNumber number) {
  return !SameBytes(WorkingVariableCache[number].bytes(), unchanged_values[number].bytes());
}

std::vector<PageNumber> RefreshVariableCache(void* hii_handle, size_t old_variable_count) {
  if (!WorkingVariableCache.exists()) return {};
  // With an old count of 40 and 43 variables now, numbers 40, 41 and 42 are new. They are cached
  // before the pages are walked, because the pages' defaults are written over them.
  const auto first_new = static_cast<VariableNumber>(old_variable_count);
  for (VariableNumber number = first_new; number < VariableCount(); ++number) {
    CacheNewVariable(number);
  }

  std::vector<PageNumber> pages;
  for (size_t index = 0; index < FormPageCount(); ++index) {
    FORM_PAGE& page = *GetPageRecord(index);
    if (!page.IsLive() || page.hii_handle != hii_handle) continue;
    if (page.Has(PAGE_DRIVER_FORM) && page.parent == kRootPage) page.parent = DriverPageParent;
    StorePageValuesToCache(page, old_variable_count);
    pages.push_back(page.number);
  }
  // The form defaults written above are no edits by the user. This waits until all pages are done,
  // because StorePageValuesToCache takes an empty baseline as the sign of an unreadable variable.
  for (VariableNumber number = first_new; number < VariableCount(); ++number) MarkUnchanged(number);
  return pages;
}

void StorePageValuesToCache(const FORM_PAGE& page, size_t old_variable_count) {
  StorePageDefaults(page);
  for (const FORM_CONTROL* control : page.controls) {
    // Defaults must not replace stored values, which the next save would then lose.
    const bool unreadable = unchanged_values[control->variable].empty();
    // The baseline is still empty after the first control has written its default, so other
    // controls that share the variable get theirs in as well.
    if (control->variable >= old_variable_count && unreadable && HasFormDefault(*control)) {
      StoreDefault(WorkingVariableCache, *control, control->standard_default);
    }
  }
}

void StorePageDefaults(const FORM_PAGE& page) {
  for (const FORM_CONTROL* control : page.controls) {
    if (!HasFormDefault(*control)) continue;
    // A control may have no manufacturing default; the empty value is then refused and the cache
    // keeps what it had.
    StoreDefault(MfgDefaultsCache, *control, control->manufacturing_default);
    StoreDefault(StdDefaultsCache, *control, control->standard_default);
  }
}

EFI_STATUS VariableCacheAccess(CacheRead, VariableCache& cache, VariableNumber number,
                               size_t offset, std::span<uint8_t> out) {
  if (!CanAccess(cache, number, out.size())) return EFI_INVALID_PARAMETER;
  // Filled on first use; if the entry is still empty afterwards, the call fails and leaves `out`
  // untouched.
  if (cache[number].empty()) FillEmptyEntry(cache, number);
  const ByteSpan value = cache[number].bytes();
  if (value.empty()) return EFI_INVALID_PARAMETER;
  std::ranges::fill(out, 0);
  // Reading four bytes at offset 2 of a four-byte value gives its last two bytes and then two
  // zeros. An offset past the end must not reach subspan.
  if (offset < value.size()) CopyBytes(out, value.subspan(offset));
  return EFI_SUCCESS;
}

EFI_STATUS VariableCacheAccess(CacheWrite, VariableCache& cache, VariableNumber number,
                               size_t offset, std::span<const uint8_t> value) {
  if (!CanAccess(cache, number, value.size())) return EFI_INVALID_PARAMETER;
  VARIABLE_CACHE_ENTRY& entry = cache.Entry(number);
  const size_t end = offset + value.size();
  // Two bytes written at offset 6 of a four-byte value make it eight bytes long. A value that is
  // long enough keeps its size.
  if (entry.size() < end && !ResizePoolBuffer(entry, end)) return EFI_INVALID_PARAMETER;
  CopyBytes(entry.bytes().subspan(offset), value);
  return EFI_SUCCESS;
}

Buffer GetVariableCacheBuffer(VariableNumber number) {
  return Duplicate(WorkingVariableCache[number]);
}

// What comes from the store here is not put into the cache.
Buffer GetEngineVariable(VariableNumber number) {
  return WorkingVariableCache[number].empty() ? ReadEngineVariable(number)
                                              : GetVariableCacheBuffer(number);
}

// A variable's number is its position in the table, so the counter steps with every record.
std::optional<VariableNumber> FindVariableNumber(std::u16string_view name, const EFI_GUID& guid) {
  for (VariableNumber number = 0; const FORM_VARIABLE& variable : ListFormVariables()) {
    if (variable.guid == guid && variable.Name() == name) return number;
    ++number;
  }
  return std::nullopt;
}

std::optional<VariableNumber> FindVariableByKind() {
  for (VariableNumber number = 0; const FORM_VARIABLE& variable : ListFormVariables()) {
    if (variable.varstore_id == kSettingsModifiedVarstoreId) return number;
    ++number;
  }
  return std::nullopt;
}

std::span<uint8_t> FindCachedVariable(std::u16string_view name, const EFI_GUID& guid) {
  const std::optional<VariableNumber> number = FindVariableNumber(name, guid);
  // The variable may be newer than the cache; Entry would then grow the cache instead of reporting
  // that there is no value.
  if (!number || *number >= WorkingVariableCache.size()) return {};
  return WorkingVariableCache.Entry(*number).bytes();
}
