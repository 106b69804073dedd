#include "forms/storage.h"

#include <algorithm>

#include "core/form_tables.h"
#include "core/hii_strings.h"
#include "forms/values.h"
#include "platform/text.h"
#include "platform/variable.h"

namespace {

// What only the setup data can say about a variable, and so outlasts a driver's declaration.
constexpr uint32_t kSetupDataFlags = VAR_NO_WRITE | VAR_CACHE_ONLY;

std::optional<VariableNumber> FindVariable(auto matches) {
  for (VariableNumber number = 0; number < FormVariableTable.size(); ++number) {
    if (matches(number, FormVariableTable[number])) return number;
  }
  return std::nullopt;
}

template <typename Opcode>
FORM_VARIABLE ReadStorageIdentity(const Opcode& opcode) {
  FORM_VARIABLE variable;
  variable.guid = opcode.Guid;
  variable.varstore_id = opcode.VarStoreId;
  return variable;
}

// Nothing when the name is missing or too long to keep.
template <typename Opcode>
std::optional<FORM_VARIABLE> ReadNamedStorage(IfrOpcode opcode) {
  FORM_VARIABLE variable = ReadStorageIdentity(opcode.As<Opcode>());
  variable.size = opcode.As<Opcode>().Size;
  const std::string_view name = AsciiInField(opcode.Bytes(sizeof(Opcode)));
  if (name.empty() || !variable.SetName(Widen(name))) return std::nullopt;
  return variable;
}

std::optional<FORM_VARIABLE> ReadDeclaration(IfrOpcode opcode) {
  std::optional<FORM_VARIABLE> variable;
  if (opcode.Is(EFI_IFR_VARSTORE_OP)) {
    variable = ReadNamedStorage<EFI_IFR_VARSTORE>(opcode);
  } else if (opcode.Is(EFI_IFR_VARSTORE_NAME_VALUE_OP)) {
    variable = ReadStorageIdentity(opcode.As<EFI_IFR_VARSTORE_NAME_VALUE>());
    variable->flags = VAR_NAME_VALUE;
  } else if (opcode.Is(EFI_IFR_VARSTORE_EFI_OP)) {
    variable = ReadNamedStorage<EFI_IFR_VARSTORE_EFI>(opcode);
    if (!variable) return std::nullopt;
    variable->flags = VAR_EFI;
    variable->attributes = opcode.As<EFI_IFR_VARSTORE_EFI>().Attributes;
  }
  return variable;
}

// Two drivers may each keep a routed storage of one GUID and name, as two network cards do.
bool IsRecordFor(const FORM_VARIABLE& declared, VariableNumber number,
                 const FORM_VARIABLE& record) {
  if (record.guid != declared.guid || record.Name() != declared.Name()) return false;
  if ((record.flags ^ declared.flags) & (VAR_NAME_VALUE | VAR_PRIVATE)) return false;
  if (record.hii_handle == declared.hii_handle) return true;
  if (number == kVarSetup || IsDirectNvramVariable(number, record)) return true;
  return !record.hii_handle && record.size == declared.size;
}

VariableNumber FindOrAddVariable(const FORM_VARIABLE& declared) {
  const std::optional<VariableNumber> number =
      FindVariable([&](VariableNumber candidate, const FORM_VARIABLE& record) {
        return IsRecordFor(declared, candidate, record);
      });
  if (!number) return AddVariableRecord(declared);

  FORM_VARIABLE& record = FormVariableTable[*number];
  record.hii_handle = declared.hii_handle;
  record.flags = (record.flags & kSetupDataFlags) | declared.flags;
  record.varstore_id = declared.varstore_id;
  record.size = declared.size;
  if (record.attributes == 0) record.attributes = declared.attributes;
  return *number;
}

std::optional<VariableNumber> FindOrAddNamedValue(FORM_VARIABLE storage,
                                                  const FORM_CONTROL& question) {
  storage.name_string_id = question.opcode.As<EFI_IFR_QUESTION>().VarStoreInfo;
  if (storage.name_string_id == kInvalidString) return std::nullopt;
  const std::u16string name = GetHiiString(storage.hii_handle, storage.name_string_id);
  const size_t width = ControlStorageWidth(question);
  if (name.empty() || !storage.SetName(name) || width > UINT16_MAX) return std::nullopt;
  storage.size = width;
  return FindOrAddVariable(storage);
}

// The value is found again by the question's id when the driver replaces its forms.
VariableNumber FindOrAddPrivateValue(const FORM_CONTROL& question) {
  FORM_VARIABLE value;
  value.flags = VAR_PRIVATE | VAR_NO_WRITE | VAR_CACHE_ONLY;
  value.hii_handle = question.hii_handle;
  value.varstore_id = question.question_id;
  value.size = std::min<size_t>(ControlStorageWidth(question), UINT16_MAX);
  const std::optional<VariableNumber> number =
      FindVariable([&](VariableNumber, const FORM_VARIABLE& record) {
        return record.flags == value.flags && record.hii_handle == value.hii_handle &&
               record.varstore_id == value.varstore_id && record.size == value.size;
      });
  return number ? *number : AddVariableRecord(value);
}

}  // namespace

void VarstoreMap::AddVarstoreRecord(IfrOpcode opcode) {
  std::optional<FORM_VARIABLE> declared = ReadDeclaration(opcode);
  if (!declared) return;
  declared->hii_handle = handle_;
  const bool name_value = declared->flags & VAR_NAME_VALUE;
  storages_.push_back({*declared, name_value ? 0 : FindOrAddVariable(*declared)});
}

std::optional<VariableNumber> VarstoreMap::FindVariableForQuestion(
    const FORM_CONTROL& question) const {
  const auto header = question.opcode.As<EFI_IFR_QUESTION>();
  if (header.VarStoreId == 0) return std::nullopt;
  for (const Storage& storage : storages_) {
    if (storage.declaration.varstore_id != header.VarStoreId) continue;
    if (storage.declaration.flags & VAR_NAME_VALUE) {
      return FindOrAddNamedValue(storage.declaration, question);
    }
    if (header.VarStoreInfo != kNoStorageOffset) return storage.variable;
  }
  return std::nullopt;
}

void BindQuestion(FORM_CONTROL& question, std::optional<VariableNumber> storage) {
  question.has_storage = storage.has_value();
  if (storage) {
    question.variable = *storage;
  } else {
    question.variable = ControlStorageWidth(question) == 0 ? 0 : FindOrAddPrivateValue(question);
  }
}

void AddFormsetSetupVariable(const EFI_GUID& formset) {
  const auto is_setup = [&](VariableNumber, const FORM_VARIABLE& record) {
    return record.guid == formset && (record.Name() == u"Setup" || record.Name() == u"setup");
  };
  if (FindVariable(is_setup)) return;

  FORM_VARIABLE variable;
  variable.guid = formset;
  variable.SetName(u"Setup");
  variable.attributes = kStoredRuntime;
  AddVariableRecord(variable);
}
