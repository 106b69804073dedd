// The user defaults: a count, then one record with its value for each variable that holds settings.
#include "core/form_database.h"
#include "core/hooks.h"
#include "core/variables/cache.h"

namespace {

#pragma pack(push, 1)
struct SnapshotRecord {
  uint32_t number;
  uint16_t value_size;
  EFI_GUID guid;
  char16_t name[FORM_VARIABLE::kNameCapacity];
};
#pragma pack(pop)
static_assert(sizeof(SnapshotRecord) == 102);

// The boot orders depend on the devices of the day. A variable that is never written describes the
// machine, or holds a drive's password; an old copy of either is no setting to come back to.
bool BelongsInSnapshot(VariableNumber number) {
  switch (number) {
    case kVarUserDefaults:
    case kVarCallbackEntries:
    case kVarBootOrder:
    case kVarLegacyDevOrder:
    case kVarBootOptionCount:
    case kVarBootMenuCount:
      return false;
    default:
      return !(ListFormVariables()[number].flags & VAR_NO_WRITE);
  }
}

SnapshotRecord RecordOf(VariableNumber number) {
  const FORM_VARIABLE& variable = ListFormVariables()[number];
  SnapshotRecord record = {
      number, static_cast<uint16_t>(WorkingVariableCache[number].size()), variable.guid, {}};
  std::memcpy(record.name, variable.name, variable.Name().size() * sizeof(char16_t));
  return record;
}

// Numbers beyond the setup data's change with the drivers that are present, so a record that does
// not fit its own number is looked up by name.
std::optional<VariableNumber> FindOwner(const SnapshotRecord& record) {
  FORM_VARIABLE stored = {.guid = record.guid};
  std::memcpy(stored.name, record.name, sizeof stored.name);
  const auto is_named = [&stored](VariableNumber number) {
    const FORM_VARIABLE* variable = GetVariableRecord(number);
    return variable && variable->guid == stored.guid && variable->Name() == stored.Name();
  };
  if (is_named(record.number) && WorkingVariableCache[record.number].size() == record.value_size) {
    return VariableNumber{record.number};
  }
  for (VariableNumber number = 0; number < FormVariableCount(); ++number) {
    if (is_named(number) && ListFormVariables()[number].size == record.value_size) return number;
  }
  return std::nullopt;
}

}  // namespace

EFI_STATUS StoreCacheSnapshot() {
  if (!WorkingVariableCache.exists()) return EFI_INVALID_PARAMETER;
  std::vector<VariableNumber> numbers;
  size_t size = sizeof(uint32_t);
  for (VariableNumber number = 0; number < FormVariableCount(); ++number) {
    if (!BelongsInSnapshot(number) || WorkingVariableCache[number].size() > UINT16_MAX) continue;
    numbers.push_back(number);
    size += sizeof(SnapshotRecord) + WorkingVariableCache[number].size();
  }

  Buffer snapshot = Buffer::Allocate(size);
  if (!snapshot) return EFI_OUT_OF_RESOURCES;
  MutableByteSpan rest = snapshot.bytes();
  const auto append = [&rest](ByteSpan bytes) { rest = rest.subspan(CopyBytes(rest, bytes)); };
  append(AsBytes(static_cast<uint32_t>(numbers.size())));
  for (const VariableNumber number : numbers) {
    append(AsBytes(RecordOf(number)));
    append(WorkingVariableCache[number].bytes());
  }
  return WriteEngineVariable(kVarUserDefaults, snapshot.bytes());
}

void RestoreCacheSnapshot() {
  if (WorkingVariableCache[kVarUserDefaults].empty()) return;
  ByteReader in(WorkingVariableCache[kVarUserDefaults].bytes());
  for (uint32_t remaining = in.U32(); remaining > 0; --remaining) {
    const auto record = in.Read<SnapshotRecord>();
    const ByteSpan value = in.Bytes(record.value_size);
    if (!in.ok()) break;
    if (const auto owner = FindOwner(record); owner && BelongsInSnapshot(*owner)) {
      CopyBytes(WorkingVariableCache.Entry(*owner).bytes(), value);
    }
  }
  RunHook(HOOK_CACHE_REBUILT);
  ResetPendingFlag = true;
}
