// The variable store.

#include <algorithm>
#include <utility>

#include "platform/bytes.h"
#include "tests/host/firmware/firmware.h"
#include "tests/host/firmware/internal.h"

namespace sim {
namespace {

auto Find(const std::u16string& name, const EFI_GUID& vendor) {
  return std::ranges::find_if(variables(), [&](const NamedVariable& entry) {
    return entry.name == name && entry.vendor == vendor;
  });
}

EFI_STATUS GetVariable(const char16_t* name, const EFI_GUID* vendor, uint32_t* attributes,
                       size_t* size, void* data) {
  const Variable* variable = FindVariable(name, *vendor);
  if (!variable) return EFI_NOT_FOUND;
  if (attributes) *attributes = variable->attributes;
  return Deliver(variable->value, size, data);
}

EFI_STATUS GetNextVariableName(size_t* size, char16_t* name, EFI_GUID* vendor) {
  auto next = variables().begin();
  if (*name) {
    next = Find(name, *vendor);
    if (next++ == variables().end()) return EFI_INVALID_PARAMETER;
  }
  if (next == variables().end()) return EFI_NOT_FOUND;
  const EFI_STATUS status = Deliver(ByteWriter().TerminatedText(next->name).bytes(), size, name);
  if (status == EFI_SUCCESS) *vendor = next->vendor;
  return status;
}

EFI_STATUS SetVariable(const char16_t* name, const EFI_GUID* vendor, uint32_t attributes,
                       size_t size, const void* data) {
  if (*name == 0 || (size != 0 && !data)) return EFI_INVALID_PARAMETER;
  if (std::ranges::count(state().write_protected, name) != 0) return EFI_WRITE_PROTECTED;
  if (state().set_variable_fault.Strikes()) return EFI_DEVICE_ERROR;

  const auto entry = Find(name, *vendor);
  const bool exists = entry != variables().end();
  if (exists && attributes != 0 && attributes != entry->variable.attributes)
    return EFI_INVALID_PARAMETER;
  if (size == 0 || attributes == 0) {
    if (!exists) return EFI_NOT_FOUND;
    variables().erase(entry);
  } else {
    const auto* bytes = static_cast<const uint8_t*>(data);
    PutVariable(name, *vendor, {bytes, bytes + size}, attributes);
  }
  state().variable_writes.push_back(name);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS Deliver(ByteSpan bytes, size_t* size, void* buffer) {
  if (std::exchange(*size, bytes.size()) < bytes.size()) return EFI_BUFFER_TOO_SMALL;
  CopyBytes({static_cast<uint8_t*>(buffer), *size}, bytes);
  return EFI_SUCCESS;
}

void AddVariableServices(EFI_RUNTIME_SERVICES& services) {
  services.GetVariable = GetVariable;
  services.GetNextVariableName = GetNextVariableName;
  services.SetVariable = SetVariable;
}

VariableStore& variables() { return Immortal<VariableStore>(); }

Variable* FindVariable(const std::u16string& name, const EFI_GUID& vendor) {
  const auto entry = Find(name, vendor);
  return entry == variables().end() ? nullptr : &entry->variable;
}

std::vector<uint8_t> VariableValue(const std::u16string& name, const EFI_GUID& vendor) {
  const Variable* variable = FindVariable(name, vendor);
  return variable ? variable->value : std::vector<uint8_t>();
}

std::vector<uint8_t> VariableSnapshot::ValueOf(const VariableKey& key) const {
  const auto found = find(key);
  return found == end() ? std::vector<uint8_t>{} : found->second;
}

VariableSnapshot SnapshotVariables() {
  VariableSnapshot snapshot;
  for (const NamedVariable& each : variables()) {
    const std::string vendor(reinterpret_cast<const char*>(&each.vendor), sizeof(each.vendor));
    snapshot[{each.name, vendor}] = each.variable.value;
  }
  return snapshot;
}

void PutVariable(const std::u16string& name, const EFI_GUID& vendor, std::vector<uint8_t> value,
                 uint32_t attributes) {
  Variable* variable = FindVariable(name, vendor);
  if (!variable) variable = &variables().emplace_back(NamedVariable{name, vendor}).variable;
  *variable = {attributes, std::move(value)};
}

}  // namespace sim
