#include "toolkit/render/renderer.h"

#include "toolkit/render/screen_buffer.h"
#include "toolkit/render/view_composer.h"
#include "toolkit/render/view_painter.h"

namespace {

ForeignDrawCount foreign_draw_count = [] { return uint32_t{0}; };

}  // namespace

CRenderer& GetRenderer() {
  static CRenderer renderer;
  return renderer;
}

bool CRenderer::Attach(CView* root) {
  Detach();
  screen_ = gfx::Bitmap::Create(root->GetWidth(), root->GetHeight());
  if (!screen_) return false;
  root_ = root;
  InvalidateScreen();
  RequestPaint();
  return true;
}

void CRenderer::Detach() { *this = CRenderer(); }

void CRenderer::NoteBackdropBlur() {
  blur_in_use_ = true;
  InvalidateScreen();
}

// A driver that was called may have put a box of its own on the display, over anything.
bool CRenderer::OthersMayHaveDrawn() const { return foreign_draws_seen_ != foreign_draw_count(); }

void InstallForeignDrawCount(ForeignDrawCount count) { foreign_draw_count = count; }

void CRenderer::Update() {
  if (!HasWork()) return;
  if (OthersMayHaveDrawn()) {
    foreign_draws_seen_ = foreign_draw_count();
    InvalidateScreen();
  }
  const bool paint = std::exchange(paint_requested_, false);
  if (root_ == nullptr) return;
  if (paint) ViewPainter(screen_rect()).PaintIfDirty(*root_);
  Present();
}

void CRenderer::Present() {
  if (blur_in_use_) {
    // A blur mixes pixels across the edges of any rectangle, so it takes the whole screen.
    const bool was_blurred = std::exchange(screen_blurred_, ViewComposer::BlursBackdrop(*root_));
    if (was_blurred || screen_blurred_) {
      dirty_.Clear();
      InvalidateScreen();
    }
  }
  for (const gfx::IRect& area : dirty_.areas()) {
    if (!area.empty()) ViewComposer::Compose(*root_, screen_, area);
  }
  GetScreenBuffer().BlitDirtyRects(dirty_.areas(), screen_);
  dirty_.Clear();
}
