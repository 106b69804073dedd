#include "engine/variables/data_access.h"

#include "core/form_database.h"
#include "core/hii_strings.h"
#include "core/post/post_services.h"
#include "core/variables/cache.h"
#include "forms/actions.h"
#include "platform/firmware.h"
#include "platform/protocols/setup_data_access.h"

namespace {

using Protocol = SETUP_DATA_ACCESS_PROTOCOL;

// The members that the layers above bring; until they do, the edit box and the profile page are
// not ready, and no edit box is busy.
EditBoxDialog edit_box_dialog = nullptr;

// The variable table in the stored form that board drivers know.
std::vector<uint8_t> PackVariableTable() {
  const size_t count = FormVariableCount();
  ByteWriter out;
  out.U32(static_cast<uint32_t>(count));
  const size_t index_size = (count + 1) * sizeof(uint32_t);
  const size_t padding = index_size % alignof(FORM_VARIABLE);
  for (size_t i = 0; i < count; ++i) {
    out.U32(static_cast<uint32_t>(index_size + padding + i * sizeof(FORM_VARIABLE)));
  }
  out.Zeros(padding);
  for (const FORM_VARIABLE& variable : ListFormVariables()) out.Write(variable);
  return out.Take();
}

EFI_STATUS SetupDataAccessInit(Protocol::Tables* tables) {
  static std::vector<Protocol::CacheEntry> entries;
  static std::vector<uint8_t> variable_table;
  if (!tables) return EFI_INVALID_PARAMETER;
  entries.clear();
  for (VARIABLE_CACHE_ENTRY& entry : WorkingVariableCache.entries()) {
    entries.push_back({entry.data(), entry.size()});
  }
  entries.resize(FormVariableCount());
  variable_table = PackVariableTable();
  *tables = {entries.data(), variable_table.data()};
  return EFI_SUCCESS;
}

EFI_STATUS WriteForBoard(uint32_t number, const void* value, size_t size) {
  if (!value) return EFI_INVALID_PARAMETER;
  return WriteEngineVariable(number, {static_cast<const uint8_t*>(value), size});
}

void* ReadForBoard(uint32_t number, size_t* size) {
  Buffer value = ReadEngineVariable(number);
  if (size) *size = value.size();
  return value.Release();
}

uint8_t ShowBoardMessageBox(const CONFIRM_PRESET* message, uint8_t type) {
  if (!message) return Protocol::kMessageBoxFailed;
  auto* package = reinterpret_cast<EFI_HII_HANDLE>(message->hii_handle);
  const std::optional<std::u16string> title = FindHiiString(package, message->title_id);
  const std::optional<std::u16string> body = FindHiiString(package, message->body_id);
  uint8_t choice = 0;
  const bool shown = title && body &&
                     !EFI_ERROR(PostServices.MessageBox(title->c_str(), body->c_str(),
                                                        static_cast<ButtonLayout>(type), &choice));
  return shown ? choice : Protocol::kMessageBoxFailed;
}

EFI_STATUS FindForBoard(const char16_t* name, const EFI_GUID* guid, void** value, size_t* size) {
  if (!name || !guid || !value) return EFI_INVALID_PARAMETER;
  const std::span<uint8_t> cached = FindCachedVariable(name, *guid);
  if (cached.empty()) return EFI_NOT_FOUND;
  *value = cached.data();
  if (size) *size = cached.size();
  return EFI_SUCCESS;
}

EFI_STATUS EditForBoard(void* package, uint16_t label, uint16_t prompt, char16_t* text,
                        size_t length) {
  if (!text) return EFI_INVALID_PARAMETER;
  if (!edit_box_dialog) return EFI_NOT_READY;
  edit_box_dialog(package, label, prompt, {text, length + 1});
  return EFI_SUCCESS;
}

void LoadStandardDefaults() { EngineLoadDefaults(StdDefaultsCache); }

Protocol data_access = {
    .SetupDataAccessInit = SetupDataAccessInit,
    .WriteEngineVariable = WriteForBoard,
    .ReadEngineVariable = ReadForBoard,
    .ShowBoardMessageBox = ShowBoardMessageBox,
    .FindCachedVariable = FindForBoard,
    .GetEditBoxActivity = [] { return uint64_t{0}; },
    .ReturnZero = [] { return uint64_t{0}; },
    .ShowEditBoxDialog = EditForBoard,
    .OpenUserProfile = [](ProfileCallback) { return EFI_NOT_READY; },
    .LoadStandardDefaults = LoadStandardDefaults,
};

}  // namespace

void InstallSetupDataAccessProtocol() {
  EFI_HANDLE image = gImageHandle;
  if (!HasProtocol(image, Protocol::kGuid)) InstallProtocol(image, &data_access);
  SignalNamedEvent(Protocol::kReadyEvent);
}

void InstallSetupEditBox(EditBoxDialog dialog, uint64_t (*activity)()) {
  edit_box_dialog = dialog;
  data_access.GetEditBoxActivity = activity;
}

void InstallUserProfilePage(EFI_STATUS (*open)(ProfileCallback callback)) {
  data_access.OpenUserProfile = open;
}
