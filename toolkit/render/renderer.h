// Turns the view tree into pixels: dirty views are repainted, then the dirty rectangles alone are
// composed into the screen bitmap and copied to the display.
#pragma once

#include "graphics/bitmap.h"
#include "graphics/geometry.h"
#include "toolkit/render/dirty_list.h"

class CView;

class CRenderer {
 public:
  // False without memory for the screen bitmap.
  bool Attach(CView* root);
  void Detach();

  CView* root_view() const { return root_; }
  gfx::IRect screen_rect() const { return screen_.bounds(); }
  // What was last presented.
  const gfx::Bitmap& screen_bitmap() const { return screen_; }

  void RequestPaint() { paint_requested_ = true; }
  void AddDirtyRect(const gfx::IRect& area) { dirty_.Add(area, screen_rect()); }
  // For when something else has drawn on the display.
  void InvalidateScreen() { AddDirtyRect(screen_rect()); }
  // A view starts or stops blurring its backdrop.
  void NoteBackdropBlur();

  // Paints and presents whatever is due. The loop does this at the start of each pass.
  void Update();
  bool HasWork() const {
    return paint_requested_ || !dirty_.areas().empty() || OthersMayHaveDrawn();
  }

 private:
  void Present();
  bool OthersMayHaveDrawn() const;

  CView* root_ = nullptr;
  gfx::Bitmap screen_;
  DirtyList dirty_;
  bool paint_requested_ = false;
  bool blur_in_use_ = false;  // Spares the search for such views in a run that has none.
  bool screen_blurred_ = false;
  uint32_t foreign_draws_seen_ = 0;
};

// Counts the times that something outside the toolkit may have drawn on the display, as a driver
// that the application called may do. When the count moves, the next update paints the whole
// screen. While none is installed, nothing else draws.
using ForeignDrawCount = uint32_t (*)();
void InstallForeignDrawCount(ForeignDrawCount count);

CRenderer& GetRenderer();
