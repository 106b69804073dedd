// The one FreeType instance, which serves shapes as well as glyphs.
#pragma once

#include <freetype/freetype.h>

namespace gfx {

// Null if it could not be started; FreeType's functions then fail without harm.
inline FT_Library FreeTypeLibrary() {
  static FT_Library library = nullptr;
  if (library == nullptr && FT_Init_FreeType(&library) != 0) library = nullptr;
  return library;
}

}  // namespace gfx
