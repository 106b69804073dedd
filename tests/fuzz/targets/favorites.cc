// The list of favourites and the event log.

#include "app/favorites/favorites.h"

#include "app/dialogs/setting_changes.h"
#include "forms/defaults.h"
#include "tests/fuzz/fuzz.h"
#include "tests/host/firmware/board_forms.h"

void fuzz::SetUp() {
  sim::LoadBoardForms();
  PrepareSetupVariables();
}

std::vector<fuzz::Bytes> fuzz::Seeds() {
  // The product's own code writes both variables, so the seeds have the format that it reads back.
  RecoverDefaultFavorites();
  SaveMyFavorites();
  WriteEventLog({u"Fan [On]->[Off]"});
  return {Join({sim::VariableValue(u"MyFav", kGuiVariableGuid),
                sim::VariableValue(u"BiosEventLog", kGuiVariableGuid)})};
}

void fuzz::Run(ByteSpan input) {
  const std::vector<Bytes> parts = Split(input, 2);

  // The list is kept in memory, which ResetFirmware does not clear. Without this, rows of earlier
  // inputs would remain, and a finding could not be repeated from its input alone.
  DeleteAllFavorites();
  AddStoredFavorites(parts[0]);
  std::vector<RowControl> rows;
  BuildFavoriteRows(rows);
  for (const RowControl& row : rows) Touch(BytesOf(row.Prompt()));

  sim::PutVariable(u"BiosEventLog", kGuiVariableGuid, parts[1]);
  ReadEventLog();
}
