#include "core/post/post_screen.h"

#include <utility>

#include "core/boot/hot_keys.h"
#include "core/hooks.h"
#include "core/languages.h"
#include "core/passwords.h"
#include "core/post/message_area.h"
#include "core/post/post_services.h"
#include "core/post/progress_bar.h"
#include "core/post/quiet_logo.h"
#include "core/post/ui_override.h"
#include "core/screen/boot_logo_table.h"
#include "core/screen/consoles.h"
#include "core/screen/image_placement.h"
#include "core/state.h"
#include "platform/firmware.h"

namespace {

constexpr EFI_GUID kSmallLogoFile = Guid("63819805-67BB-46EF-AA8D-1524A19A01E4");

bool screen_prepared = false;
bool boot_password_asked = false;

// Brings a console that is larger than the engine's screen down to its size.
void ShrinkConsoleToGeometry() {
  const std::optional<TextGeometry> console = QueryConsoleGeometry();
  if (!console) {
    AdoptConsoleGeometry();
  } else if (console->Exceeds(ScreenGeometry)) {
    SelectTextModeForGeometry();
  }
}

void MatchGeometryToConsole() {
  const std::optional<TextGeometry> console = QueryConsoleGeometry();
  if (console && ScreenGeometry.Exceeds(*console)) {
    ResizeScreenColumns(console->columns, PostMessageArea.cursor.row + 1);
    AdoptConsoleGeometry();
  } else if (!console || !IsQuietLogoShown()) {
    ShrinkConsoleToGeometry();
  }
}

void ShowQuietLogo() {
  EngineState = ENGINE_STATE::kQuietLogo;
  SetConsoleMode(ConsoleMode::kGraphics);
  RunHook(HOOK_QUIET_LOGO, DrawQuietBootLogo);
  PostProgress.logo_ready = true;
  if (PostProgress.started) PostProgressStep();
}

// In the top-left corner of the text area. Returns the rows that it covers.
size_t DrawSmallLogo() {
  if (EngineGraphicsOutput == nullptr) return 0;
  const PixelSize screen = GetGraphicsResolution();
  const ImagePlacement corner{
      .x = (screen.width - static_cast<int>(ScreenGeometry.columns * EFI_GLYPH_WIDTH)) / 2,
      .y = (screen.height - static_cast<int>(ScreenGeometry.rows * EFI_GLYPH_HEIGHT)) / 2,
  };
  const Buffer file = ReadFvFileSection(kSmallLogoFile);
  const DrawnImage logo = DrawImageAtPosition(file.bytes(), corner, ModeSwitch::kNever);
  InvalidateBootLogoTable();
  return (logo.size.height + EFI_GLYPH_HEIGHT - 1) / EFI_GLYPH_HEIGHT;
}

}  // namespace

void SetupPostScreen() {
  screen_prepared = true;
  InitLanguageList();
  QuietBootMode = ReadQuietBootMode();
  if (gST->ConOut != nullptr) MatchGeometryToConsole();

  const bool quiet = IsGraphicsOutputReady() && IsQuietLogoShown();
  if (quiet) ShowQuietLogo();
  if (gST->ConOut == nullptr) return;
  if (!quiet) {
    DropQuietLogo();
    DrawPostTextLogo();
  }
  RunHook(HOOK_POST_SCREEN_READY);
}

bool IsPostScreenPrepared() { return screen_prepared; }

void SetupPostGraphics() {
  PowerOnFlags.post_graphics_done = true;
  RegisterBootHotKeys();
  RunBootPasswordOnce();
  PostEngine().start_hot_key_poll();
}

void RunBootPasswordOnce() {
  if (std::exchange(boot_password_asked, true)) return;
  const gfx::Bitmap logo = IsGraphicsOutputReady() ? SaveGraphicsScreen() : gfx::Bitmap();
  if (RunBootPasswordHook()) RestoreGraphicsScreen(logo);
}

void DropQuietLogo() {
  QuietBootMode = QuietBoot::kOff;
  ClearGraphicsScreen();
  InvalidateBootLogoTable();
}

void DrawPostTextLogo() {
  if (gST->ConOut == nullptr) return;
  const bool leaving_post = EngineState >= ENGINE_STATE::kBootMenuRequested;
  if (!leaving_post) EngineState = ENGINE_STATE::kTextScreen;

  SetConsoleMode(ConsoleMode::kText);
  ShrinkConsoleToGeometry();
  ClearConsole();
  if (leaving_post) {
    InvalidateBootLogoTable();
    return;
  }
  ScrollScreenArea(DrawSmallLogo());
  RunHook(HOOK_POST_TEXT_LOGO);
}
