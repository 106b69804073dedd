// What a view looks like: its colours, image, alpha and the way it is put on the screen. The view's
// setters change it and see to the consequences; the paint pass and the composer only read it.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/bitmap.h"
#include "graphics/color.h"
#include "graphics/paint.h"

struct ViewAppearance {
  // What the view paints itself: its background colour, then its image, then its owner's painting.
  gfx::Color background_color = gfx::kTransparent;  // 0 is none.
  gfx::Color foreground_color = gfx::kTransparent;  // For the owner's text and lines.
  const gfx::Bitmap* image = nullptr;
  bool show_image = false;
  float scale = 1;  // Of the image and the owner's painting.
  // Without content a view only carries children.
  bool has_content = false;
  // The owner paints every pixel of its area opaquely.
  bool opaque = false;
  // A repaint draws over what the owner painted before.
  bool keep_cache = false;

  // What the owner is asked to paint.
  bool draw_shadow = false;
  bool draw_border = true;
  bool draw_fill = true;
  gfx::BlurStyle blur_style = gfx::BlurStyle::kNormal;

  // How the painted view and its subtree are put on the screen.
  bool visible = true;
  uint8_t alpha = gfx::kOpaque;
  bool clip_children = false;
  bool composite = false;      // Through one flattened bitmap.
  bool blur_backdrop = false;  // Blurs everything that is drawn before the view.
  int rotation = 0;            // Degrees about the pivot, relative to the top left corner.
  int pivot_x = 0;
  int pivot_y = 0;
  int border_width = 0;  // How far beyond its rectangle a change of the view dirties the screen.
  std::unique_ptr<gfx::ColorMatrix> color_matrix;  // Null for none.
};
