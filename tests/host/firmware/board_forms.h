// The reference board's real forms, variables and setup data, for tests of what stands on them.
#pragma once

#include "board/services/forms/forms.h"
#include "core/form_database.h"
#include "core/hii_strings.h"
#include "core/languages.h"
#include "core/setup_data.h"
#include "core/variables/cache.h"
#include "platform/variable.h"
#include "tests/host/firmware/firmware.h"
#include "tests/host/firmware/hii.h"

namespace sim {

// The board's side alone. Variables that the test has put in place stay as they are.
inline EFI_HII_HANDLE InstallBoardForms() {
  InstallHii();
  for (const char16_t* name : {u"PlatformLang", u"PlatformLangCodes"}) {
    if (FindVariable(name, kGlobalVariableGuid)) continue;
    PutVariable(name, kGlobalVariableGuid, {'e', 'n', '-', 'U', 'S', 0});
  }
  board::InstallVariables();
  return board::InstallForms();
}

inline std::vector<uint8_t> BoardSetupData() {
  return ReadHostFile(BUILD_FOLDER "generated/board/setup_data.bin");
}

// Also does what the driver's entry does with them: its strings, the setup data, the languages and
// the variable cache are loaded. PrepareSetupVariables then builds the form database. Returns the
// handle of the board's package list.
inline EFI_HII_HANDLE LoadBoardForms() {
  EFI_HII_HANDLE forms = InstallBoardForms();
  EngineHiiHandle = AddPackageList(ReadHostFile(BUILD_FOLDER "generated/strings.hii"));
  LocateHiiProtocols();
  SetupData() = DecodeSetupData(BoardSetupData());
  SeedFormDatabase();
  LoadVariableCache();
  InitLanguageList();
  return forms;
}

}  // namespace sim
