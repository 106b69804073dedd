#include "toolkit/text/fonts.h"

#include <vector>

namespace {

struct SETUP_FONT_ENTRY {
  EFI_GUID key;
  Buffer file;  // Before the typeface, which reads it for as long as it lives.
  std::unique_ptr<gfx::Typeface> typeface;
};

std::vector<SETUP_FONT_ENTRY> ui_fonts;

}  // namespace

bool AddUiFont(const EFI_GUID& key, Buffer file) {
  if (file.empty()) return false;
  std::unique_ptr<gfx::Typeface> typeface = gfx::Typeface::FromMemory(file.bytes());
  if (!typeface) return false;
  ui_fonts.push_back({key, std::move(file), std::move(typeface)});
  return true;
}

const gfx::Typeface* FindUiTypeface(const std::optional<EFI_GUID>& key) {
  for (const SETUP_FONT_ENTRY& font : ui_fonts) {
    if (font.key == key) return font.typeface.get();
  }
  return ui_fonts.empty() ? nullptr : ui_fonts.front().typeface.get();
}

void ReleaseUiFonts() { ui_fonts.clear(); }
