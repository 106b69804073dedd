// The blur behind a view with BlurBackdrop.
#pragma once

#include "graphics/bitmap.h"

// Each pixel becomes the opaque mean of the 21 x 21 around it, the edges repeating outwards.
// Without memory for one more bitmap nothing changes.
void BoxBlur(gfx::Bitmap& bitmap);
