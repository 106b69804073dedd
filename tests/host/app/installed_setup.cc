// The layers above the forms install their calls in the layers below, as the driver's entry and
// the engine's do, before any test runs.

#include "app/session/graphical_setup.h"
#include "engine/entry.h"
#include "update/utility/utility.h"

namespace {

[[maybe_unused]] const bool installed =
    (InstallGraphicalSetup(), InstallUpdateUtility(), InstallEngineCalls(), true);

}  // namespace
