// Read-only files for the 2D kit.
#pragma once

#include <memory>
#include <string_view>

#include "graphics/stream.h"

// Opens "file://path" on the driver's own volume or, failing that, on the first other volume that
// has it; "file://fsN:\path" on volume N; and any other name if it is that of a built-in file. Null
// when there is no such file, or it has 4 GiB or more.
std::unique_ptr<gfx::Stream> OpenFileStream(std::string_view name);
