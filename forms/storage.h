// Binding a package's storages, and then its questions, to engine variables. Storages are matched
// by GUID and name, so that the setup data and drivers that share a UEFI variable end up with one.
#pragma once

#include <optional>
#include <vector>

#include "core/form_database.h"

// The storages that one form package has declared so far.
class VarstoreMap {
 public:
  explicit VarstoreMap(EFI_HII_HANDLE handle) : handle_(handle) {}

  // Takes any of the three VARSTORE opcodes and passes over all others.
  void AddVarstoreRecord(IfrOpcode opcode);
  // Nothing for a question without a usable storage.
  std::optional<VariableNumber> FindVariableForQuestion(const FORM_CONTROL& question) const;

 private:
  struct Storage {
    FORM_VARIABLE declaration;
    VariableNumber variable = 0;  // Each question of a name/value storage has its own instead.
  };

  EFI_HII_HANDLE handle_;
  std::vector<Storage> storages_;
};

// Binds the question to its storage, or else gives it a variable that is never stored.
void BindQuestion(FORM_CONTROL& question, std::optional<VariableNumber> storage);

// Every formset has a variable "Setup" under its own GUID, whether it declares one or not.
void AddFormsetSetupVariable(const EFI_GUID& formset);
