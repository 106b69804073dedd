// The variable cache: one working copy of every engine variable, so that setup edits memory and
// only saving writes the stores.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "core/variables/numbers.h"
#include "platform/pool.h"
#include "platform/uefi/base.h"

using VARIABLE_CACHE_ENTRY = Buffer;

// One value per engine variable. The variable table grows when forms are parsed, so a cache may be
// shorter than the table: what lies beyond its end reads as empty.
class VariableCache {
 public:
  bool exists() const { return !entries_.empty(); }
  size_t size() const { return entries_.size(); }

  const VARIABLE_CACHE_ENTRY& operator[](VariableNumber number) const;
  // For changing or replacing a value; grows the cache to hold the entry.
  VARIABLE_CACHE_ENTRY& Entry(VariableNumber number);
  std::span<VARIABLE_CACHE_ENTRY> entries() { return entries_; }

  // Never shrinks.
  void Grow(size_t count);
  void Free() { entries_.clear(); }
  // Nothing when memory runs out.
  std::optional<VariableCache> Clone() const;

 private:
  std::vector<VARIABLE_CACHE_ENTRY> entries_;
};

extern VariableCache WorkingVariableCache;  // What setup shows and edits.
extern VariableCache VariableStoreCopy;     // The values as read from their stores.
extern VariableCache StdDefaultsCache;
extern VariableCache MfgDefaultsCache;

// Stores.

// The value in the variable's store; empty when it cannot be read.
Buffer ReadEngineVariable(VariableNumber number);
// Writes the store and reads the working entry back from it; `value` may be that very entry.
EFI_STATUS WriteEngineVariable(VariableNumber number, std::span<const uint8_t> value);

// Loading.

// Builds WorkingVariableCache from the stores. `defaults` fills in what cannot be read.
EFI_STATUS LoadVariableCache(const VariableCache* defaults = nullptr);
// Replaces `cache` by a copy of VariableStoreCopy, which is read anew unless setup can reuse it.
EFI_STATUS ReadAllVariables(VariableCache& cache);
void FreeVariableStoreCopy();
// Frees all four caches.
void FreeVariableCaches();

// Reads one variable from its store again. Without a working cache, does nothing.
void RefreshVariableCacheEntry(VariableNumber number);
void ReloadVariableCacheEntry(VARIABLE_CACHE_ENTRY& entry, VariableNumber number);

// Whether the working value differs from the one that was last loaded, refreshed or saved.
bool IsVariableChanged(VariableNumber number);

// Takes in the variables and pages of forms that were added while setup runs, and gives the pages,
// whose rows the forms engine then builds. Without a working cache it does nothing.
struct FORM_PAGE;
using PageNumber = uint16_t;
std::vector<PageNumber> RefreshVariableCache(void* hii_handle, size_t old_variable_count);
void StorePageValuesToCache(const FORM_PAGE& page, size_t old_variable_count);

// Writes the defaults that a page's controls declare into both defaults caches.
void StorePageDefaults(const FORM_PAGE& page);

// Plain access to any cache: no list conversion, hook or changed mark. A read past the value's end
// gives zeros; a write grows the value.

inline constexpr struct CacheRead {
} kCacheRead;
inline constexpr struct CacheWrite {
} kCacheWrite;
EFI_STATUS VariableCacheAccess(CacheRead, VariableCache& cache, VariableNumber number,
                               size_t offset, std::span<uint8_t> out);
EFI_STATUS VariableCacheAccess(CacheWrite, VariableCache& cache, VariableNumber number,
                               size_t offset, std::span<const uint8_t> value);

// Values as controls see them: the language is an index into the language list, and writing one
// position of the boot, driver or legacy order rearranges the whole order.

EFI_STATUS GetVariableCacheValue(VariableNumber number, size_t offset, std::span<uint8_t> out,
                                 bool standard_defaults = false);
// Also fires HOOK_VARIABLE_WRITTEN, sets SettingsChangedFlag and writes the language through.
EFI_STATUS SetVariableCacheValue(VariableNumber number, size_t offset,
                                 std::span<const uint8_t> value);
EFI_STATUS SetVariableCacheValueRaw(VariableNumber number, size_t offset,
                                    std::span<const uint8_t> value);

// The same for a number of up to eight bytes; one that cannot be read is 0.
uint64_t GetVariableCacheNumber(VariableNumber number, size_t offset, size_t width);
EFI_STATUS SetVariableCacheNumber(VariableNumber number, size_t offset, size_t width,
                                  uint64_t value);

// A copy of the working value; empty when there is none.
Buffer GetVariableCacheBuffer(VariableNumber number);
// A copy of the working value, or else the stored one.
Buffer GetEngineVariable(VariableNumber number);

// Lookups.

std::optional<VariableNumber> FindVariableNumber(std::u16string_view name, const EFI_GUID& guid);
// The variable through which a save tells the board that settings were modified.
std::optional<VariableNumber> FindVariableByKind();

// The working value itself, to be changed in place; empty when there is none. It is valid until the
// variable is next loaded, saved or grown, so look it up for each use.
std::span<uint8_t> FindCachedVariable(std::u16string_view name, const EFI_GUID& guid);

// The same for a layout of platform/board_variables.h; null when the value is missing or short.
template <typename Layout>
Layout* FindCachedVariable() {
  const std::span<uint8_t> value = FindCachedVariable(Layout::kName, Layout::kGuid);
  return value.size() >= sizeof(Layout) ? reinterpret_cast<Layout*>(value.data()) : nullptr;
}

// User defaults: a snapshot of the working cache, stored in kVarUserDefaults.

EFI_STATUS StoreCacheSnapshot();
void RestoreCacheSnapshot();

// How the variables that drivers keep behind their configuration access are read and written. The
// forms engine, which speaks to those drivers, installs it when the engine starts; until then such
// a variable reads as missing and is not written (EFI_NOT_READY).
struct FORM_VARIABLE;
struct ConfigVariableAccess {
  // On success `value` has exactly `width` bytes; those that the driver left out are zero.
  EFI_STATUS (*extract)(const FORM_VARIABLE& variable, Buffer& value, size_t offset, size_t width);
  // Sends the variable's whole size: `value` is cut or padded with zeros.
  EFI_STATUS (*route)(const FORM_VARIABLE& variable, std::span<const uint8_t> value);
};
void InstallConfigVariableAccess(const ConfigVariableAccess& access);
const ConfigVariableAccess& ConfigAccess();
