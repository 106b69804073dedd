// PNG files of every colour type and depth, through libpng.
#pragma once

#include "graphics/bitmap.h"
#include "platform/bytes.h"

namespace gfx {

// Empty for a damaged file, or one with a side above 4096 pixels.
Bitmap DecodePng(ByteSpan file);

}  // namespace gfx
