// Stands in for the graphical setup in the tests of the forms and the engine: a front end and
// function keys that record what the forms engine asks of them. It is installed before any test
// runs.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/uefi/base.h"

struct FakeSetup {
  // The calls so far, as in "ConfirmSaveAndExit" and "GoToFormPage(3)".
  std::vector<std::string> calls;
  // What running the setup does.
  std::function<EFI_STATUS()> run;
};
inline FakeSetup fake_setup;

// The setup's function keys, each recording its handler's name.
std::span<const HOT_KEY_ENTRY> FakeSetupHotKeys();
