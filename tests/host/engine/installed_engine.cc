// The engine installs its calls in the layers below it, as its entry does, before any test runs.

#include "engine/entry.h"

namespace {

[[maybe_unused]] const bool installed = (InstallEngineCalls(), true);

}  // namespace
