#include "engine/post/popup_backdrop.h"

#include <algorithm>

#include "core/screen/graphics_screen.h"
#include "core/state.h"

namespace {

// The smallest rectangle around the pixels in which two pictures of one size differ.
gfx::IRect FindDifference(const gfx::Bitmap& a, const gfx::Bitmap& b) {
  gfx::IRect bounds = {a.width(), a.height(), 0, 0};
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.at(x, y) == b.at(x, y)) continue;
      bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                y + 1};
    }
  }
  return bounds.empty() ? gfx::IRect{} : bounds;
}

bool HaveSameSize(const gfx::Bitmap& a, const gfx::Bitmap& b) {
  return a.width() == b.width() && a.height() == b.height();
}

void CopyArea(const gfx::Bitmap& from, gfx::Bitmap& to, const gfx::IRect& area) {
  for (int y = area.top; y < area.bottom; ++y) {
    std::copy_n(from.row(y) + area.left, area.width(), to.row(y) + area.left);
  }
}

}  // namespace

PopupBackdrop::PopupBackdrop()
    : state_(EngineState),
      cells_(SaveScreenBuffer()),
      pixels_(ReadScreenPixels()),
      pixel_area_(pixels_.bounds()) {
  // Otherwise the rest of the popup's rows would be sent too, as stripes across the logo.
  if (pixels_) AssumeScreenShown();
}

PopupBackdrop::~PopupBackdrop() {
  const size_t count = end_cell_ - first_cell_;
  SCREEN_BUFFER& screen = ActiveScreen();
  std::copy_n(cells_->characters.begin() + first_cell_, count,
              screen.characters.begin() + first_cell_);
  std::copy_n(cells_->attributes.begin() + first_cell_, count,
              screen.attributes.begin() + first_cell_);

  if (EngineState == state_ || EngineState < ENGINE_STATE::kEnteringSetup) {
    // A serial console needs the cells, but sending them paints over more than the popup.
    gfx::Bitmap picture = ReadScreenPixels();
    if (HaveSameSize(picture, pixels_)) CopyArea(pixels_, picture, pixel_area_);
    MarkRowsDirty(first_cell_ / ScreenGeometry.columns, end_cell_ / ScreenGeometry.columns);
    FlushScreen();
    WriteScreenPixels(picture, picture.bounds());
  } else {
    InvalidateScreenShadow();
  }
}

void PopupBackdrop::ShrinkToPopup() {
  const auto unchanged = [this](size_t cell) {
    return ActiveScreen().characters[cell] == cells_->characters[cell] &&
           ActiveScreen().attributes[cell] == cells_->attributes[cell];
  };
  while (first_cell_ < end_cell_ && unchanged(first_cell_)) ++first_cell_;
  while (first_cell_ < end_cell_ && unchanged(end_cell_ - 1)) --end_cell_;

  const gfx::Bitmap now = ReadScreenPixels();
  if (HaveSameSize(now, pixels_)) pixel_area_ = FindDifference(pixels_, now);
}
