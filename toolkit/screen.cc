#include "toolkit/screen.h"

#include "graphics/text.h"
#include "toolkit/elements/pointer_sprite.h"
#include "toolkit/elements/tooltip.h"
#include "toolkit/input/focus_chain.h"
#include "toolkit/input/pointer_dispatcher.h"
#include "toolkit/loop/animation.h"
#include "toolkit/loop/input_manager.h"
#include "toolkit/loop/interval_timer.h"
#include "toolkit/overlay.h"
#include "toolkit/render/renderer.h"
#include "toolkit/render/screen_buffer.h"
#include "toolkit/text/fonts.h"

namespace {

Ref<CView> root_view;
CScreenElement* screen_element = nullptr;

}  // namespace

CScreenElement::CScreenElement(CView* root)
    : CElement(root),
      tooltip_(root->Add<CTooltip>()),
      pointer_sprite_(root->Add<CPointerSprite>()) {
  page_layer()->SetSize(root->GetWidth(), root->GetHeight());
  pointer_sprite_->GetView()->SetPosition(width() / 2, height() / 2);
}

CScreenElement* GetScreenElement() { return screen_element; }

EFI_STATUS StartToolkit(EFI_GRAPHICS_OUTPUT_PROTOCOL* display) {
  const auto width = static_cast<int>(display->Mode->Info->HorizontalResolution);
  const auto height = static_cast<int>(display->Mode->Info->VerticalResolution);
  const Ref<CView> root = MakeRef<CView>();
  root->SetSize(width, height);
  if (!GetRenderer().Attach(root.get())) return EFI_OUT_OF_RESOURCES;

  DesignScaleX = static_cast<float>(width) / kDesignWidth;
  DesignScaleY = static_cast<float>(height) / kDesignHeight;
  GetScreenBuffer().Attach(display);
  root_view = root;
  screen_element = root->Add<CScreenElement>();
  GetPointerDispatcher().SetHitTestRoot(screen_element->page_layer());
  return EFI_SUCCESS;
}

void StopToolkit() {
  ReleaseOverlayService();
  // As at the end of the main loop, the focused view is not told: its handler could open a dialog.
  GetInputManager().ExitMainLoop = true;
  ClearFocusChains();
  CurrentFocusView = nullptr;
  GetPointerDispatcher() = {};
  GetInputManager().Reset();
  ResetAnimations();
  ResetIntervalTimers();

  screen_element = nullptr;
  root_view = nullptr;
  GetRenderer().Detach();
  GetScreenBuffer().Attach(nullptr);
  gfx::PurgeGlyphCache();
  ReleaseUiFonts();
}
