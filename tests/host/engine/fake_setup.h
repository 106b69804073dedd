// Stands in for the graphical setup in the tests of the engine and the forms.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/uefi/base.h"

struct FakeSetup {
  // The upward calls so far, as in "ConfirmSaveAndExit" and "GoToFormPage(3)".
  std::vector<std::string> calls;
  // What RunGraphicalSetup does.
  std::function<EFI_STATUS()> run;
};
inline FakeSetup fake_setup;
