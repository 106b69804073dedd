// Draws into a bitmap, source over destination, through a transform and a clip.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/geometry.h"
#include "graphics/paint.h"

namespace gfx {

class Mask;
class Outline;
class Strike;
class Surface;

// Cheap to make, so there is no need to keep one. Where memory runs out, a drawing is left out.
class Canvas {
 public:
  // The bitmap must outlive the canvas.
  explicit Canvas(Bitmap& target);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas();

  Bitmap& target() { return target_; }

  // Remember and bring back the transform and the clip; see ScopedSave.
  void Save();
  void Restore();

  void Translate(Point offset);
  void Scale(float x, float y);
  // Clockwise.
  void Rotate(float degrees, Point pivot);

  // A clip only ever shrinks.
  void ClipRect(const Rect& rect);
  // To the inside of the closed path through `corners`, with anti-aliased edges.
  void ClipPath(std::span<const Point> corners);
  // In pixels of the target.
  IRect clip_bounds() const { return state_.clip; }

  // Replaces the pixels within clip_bounds().
  void Clear(Color color = kTransparent);
  // Blends a colour over everything within the clip.
  void DrawColor(Color color);

  void DrawRect(const Rect& rect, const Paint& paint);
  // A radius of 0 or less gives a plain rectangle.
  void DrawRoundRect(const Rect& rect, float radius, const Paint& paint);
  // Lines are stroked whatever the paint's style, and end flat at their end points. A hairline
  // covers the pixels that its points name: (0, 0) to (w, 0) is the top row.
  void DrawLine(Point from, Point to, const Paint& paint);
  void DrawPolyline(std::span<const Point> points, const Paint& paint);

  // Pixel for pixel, with the top left corner at (x, y).
  void DrawBitmap(const Bitmap& bitmap, int x, int y, const BitmapPaint& paint = {});
  // Scaled to fill `destination`. Equal sizes on whole pixels are as fast as the form above.
  void DrawBitmap(const Bitmap& bitmap, const Rect& destination, const BitmapPaint& paint = {});
  void DrawBitmap(const Bitmap& bitmap, const IRect& source, const Rect& destination,
                  const BitmapPaint& paint = {});

  // One line, starting at `origin` on the baseline. Surrogate pairs are joined.
  void DrawText(std::u16string_view text, Point origin, const Paint& paint);
  // Each byte is one character.
  void DrawText(std::string_view text, Point origin, const Paint& paint);

 private:
  struct State {
    Matrix matrix;
    IRect clip;
    size_t clip_mask_count = 0;  // How many of clip_masks_ there are.
  };

  Surface surface();
  void ClipOutline(const Outline& outline);
  void FillOutline(const Outline& outline, const Paint& paint);
  void Stroke(std::span<const Point> points, Point hairline_offset, const Paint& paint);
  void DrawCachedGlyphs(Strike& strike, std::u16string_view text, Point origin, const Paint& paint);
  void DrawGlyphOutlines(Strike& strike, std::u16string_view text, Point origin,
                         const Paint& paint);

  Bitmap& target_;
  State state_;
  std::vector<State> saved_;
  // One for each clip that is no upright rectangle; the last includes all before it.
  std::vector<Mask> clip_masks_;
};

class ScopedSave {
 public:
  explicit ScopedSave(Canvas& canvas) : canvas_(canvas) { canvas_.Save(); }
  ScopedSave(const ScopedSave&) = delete;
  ScopedSave& operator=(const ScopedSave&) = delete;
  ~ScopedSave() { canvas_.Restore(); }

 private:
  Canvas& canvas_;
};

}  // namespace gfx
