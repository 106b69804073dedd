// An NVAR store of defaults, and the snapshot of the user's defaults.

#include "core/variables/nvram_store.h"
#include "forms/defaults.h"
#include "platform/board_variables.h"
#include "tests/fuzz/fuzz.h"
#include "tests/host/firmware/board_forms.h"

void fuzz::SetUp() { sim::LoadBoardForms(); }

std::vector<fuzz::Bytes> fuzz::Seeds() {
  // Fills the cache entry for the user's defaults, which the second seed is read from.
  StoreCacheSnapshot();
  const Bytes store = sim::VariableValue(u"StdDefaults", kDefaultStoresGuid);
  return {Join({store, {}}), Join({{}, WorkingVariableCache[kVarUserDefaults].bytes()})};
}

void fuzz::Run(ByteSpan input) {
  const std::vector<Bytes> parts = Split(input, 2);

  const NVRAM_STORE_DESCRIPTOR store = NvramStoreInit(parts[0]);
  // The records are first walked directly, and then the same bytes are loaded as a variable.
  for (auto record = NvramStoreFirstRecord(store); record;
       record = NvramStoreNextRecord(store, *record)) {
    Touch(record->name);
    Touch(NvramStoreRecordData(store, *record));
  }
  sim::PutVariable(u"StdDefaults", kDefaultStoresGuid, parts[0]);
  LoadDefaultsFromStores();

  // The cache is loaded first, because the snapshot from the input replaces one of its entries.
  LoadVariableCache();
  WorkingVariableCache.Entry(kVarUserDefaults) = Buffer::CopyOf(parts[1]);
  RestoreCacheSnapshot();
  // ResetFirmware does not free these, so they would carry over to the next input.
  FreeVariableCaches();
}
