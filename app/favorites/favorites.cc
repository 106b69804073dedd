#include "app/favorites/favorites.h"

#include <algorithm>

#include "app/dialogs/setting_changes.h"
#include "app/form_rows/pages.h"
#include "forms/list_controls.h"
#include "platform/board_prompt_ids.h"
#include "platform/variable.h"

namespace {

constexpr char16_t kListName[] = u"MyFav";
// Not 0 when the user wants an empty list. An empty variable cannot say so, as it does not exist.
constexpr char16_t kDeletedAllName[] = u"CheckFavDelAll";

struct DefaultFavorite {
  EFI_STRING_ID prompt_id;  // In the board's strings.
  EFI_FORM_ID form_id;

  bool operator==(const DefaultFavorite&) const = default;
};
constexpr DefaultFavorite kDefaultFavorites[] = {
    {board_prompt::STR_OVERCLOCK_TUNER, kFormTuning},        // Overclock tuner.
    {board_prompt::STR_MEMORY_FREQUENCY, kFormTuning},       // Memory frequency.
    {board_prompt::STR_CPU_VOLTAGE, kFormTuning},            // Processor voltage,
    {board_prompt::STR_CPU_OFFSET_SIGN, kFormTuning},        // the sign of its offset,
    {board_prompt::STR_CPU_OFFSET, kFormTuning},             // the offset,
    {board_prompt::STR_CPU_VOLTAGE_OVERRIDE, kFormTuning},   // and its override.
    {board_prompt::STR_LOAD_LINE, kFormTuning},              // Load-line calibration.
    {board_prompt::STR_DRAM_VOLTAGE, kFormTuning},           // Memory voltage.
    {board_prompt::STR_VIRTUALIZATION, kFormProcessor},      // Virtualization.
    {board_prompt::STR_SATA_CONFIGURATION, kFormAdvanced},   // SATA configuration.
    {board_prompt::STR_ONBOARD_DEVICES, kFormAdvanced},      // Onboard devices.
    {board_prompt::STR_BOOT_CONFIGURATION, kFormBoot},       // Boot configuration.
    {board_prompt::STR_CSM, kFormBoot},                      // Compatibility support module.
    {board_prompt::STR_BOOT_DELAY, kFormBoot},               // Boot delay.
    {board_prompt::STR_SETUP_MODE, kFormBootConfiguration},  // Setup mode.
    {board_prompt::STR_BOOT_LOGO, kFormBootConfiguration},   // Boot logo.
};

std::vector<MY_FAV_RECORD> favorites;

bool Append(MY_FAV_RECORD record) {
  if (std::ranges::find(favorites, record) != favorites.end()) return false;
  favorites.push_back(record);
  return true;
}

void StoreDeletedAll(bool deleted) {
  WriteVariable(kDeletedAllName, kGuiVariableGuid, kStoredBootOnly, AsBytes(uint8_t{deleted}));
}

void AddDefaultFavorites() {
  for (const FORM_PAGE& page : ListFormPages()) {
    if (!IsBoardPage(page)) continue;
    for (const FORM_CONTROL* control : page.controls) {
      const DefaultFavorite question = {control->prompt_id, page.form_id};
      if (std::ranges::count(kDefaultFavorites, question) != 0 && FavoriteRowOf(*control)) {
        Append(MY_FAV_RECORD::Of(*control));
      }
    }
  }
}

}  // namespace

MY_FAV_RECORD MY_FAV_RECORD::Of(const FORM_CONTROL& control) {
  return {control.ordinal, control.sub_key, GetPageRecord(control.page)->form_id};
}

// The operating system can write the variable, so it may repeat itself or end in mid-record.
void AddStoredFavorites(ByteSpan value) {
  ByteReader in(value);
  while (in.remaining() >= sizeof(MY_FAV_RECORD)) Append(in.Read<MY_FAV_RECORD>());
}

void LoadMyFavorites() {
  // Forms that a driver has sent come without the board's, among which the defaults are.
  static bool loaded = false;
  if (loaded) return;
  loaded = FindPageByFormId(kFormFavorites) != nullptr;

  if (const Buffer stored = ReadVariableToBuffer(kListName, kGuiVariableGuid)) {
    AddStoredFavorites(stored.bytes());
  } else if (ReadVariable<uint8_t>(kDeletedAllName, kGuiVariableGuid).value_or(0) == 0) {
    AddDefaultFavorites();
  }
}

void SaveMyFavorites() {
  WriteVariable(kListName, kGuiVariableGuid, kStoredRuntime, BytesOf(favorites));
}

bool AddFavorite(MY_FAV_RECORD record) {
  if (!Append(record)) return false;
  StoreDeletedAll(false);
  return true;
}

void RemoveFavorite(MY_FAV_RECORD record) {
  if (std::erase(favorites, record) != 0 && favorites.empty()) StoreDeletedAll(true);
}

void DeleteAllFavorites() {
  favorites.clear();
  StoreDeletedAll(true);
}

void RecoverDefaultFavorites() {
  favorites.clear();
  AddDefaultFavorites();
  StoreDeletedAll(false);
}

std::optional<RowControl> FavoriteRowOf(const FORM_CONTROL& control) {
  if (ConditionCompareValue(control) == kListTemplate) return std::nullopt;
  std::vector<RowControl> rows;
  AppendRowControls(control, rows);
  return rows.empty() ? std::nullopt : std::optional(std::move(rows.front()));
}

std::optional<RowControl> FindFavoriteRow(MY_FAV_RECORD record) {
  const FORM_PAGE* page = FindPageByFormId(record.form_id);
  if (page == nullptr) return std::nullopt;
  for (const FORM_CONTROL* control : page->controls) {
    if (MY_FAV_RECORD::Of(*control) == record) return FavoriteRowOf(*control);
  }
  return std::nullopt;
}

void BuildFavoriteRows(std::vector<RowControl>& rows) {
  for (const MY_FAV_RECORD record : favorites) {
    if (std::optional<RowControl> row = FindFavoriteRow(record)) rows.push_back(std::move(*row));
  }
}
