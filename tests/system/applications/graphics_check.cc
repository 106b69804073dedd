// Paints with the volume's fonts and images, then reports the pointer's events and the keys typed
// on the on-screen keyboard, if the board has one.

#include "generated/images.h"
#include "graphics/canvas.h"
#include "graphics/codec/image_decoder.h"
#include "graphics/text.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/protocols/image_provider.h"
#include "platform/protocols/key_code.h"
#include "platform/protocols/overlay_service.h"

namespace {

constexpr EFI_GUID kFonts[] = {Guid("10131007-9EDD-469F-A07A-6D875C1FF85F"),
                               Guid("5C617E2E-B148-41C2-A6BA-886BC6A09420"),
                               Guid("F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1")};

void DrawTexts(gfx::Canvas& canvas) {
  int y = 100;
  for (const EFI_GUID& name : kFonts) {
    const Buffer file = ReadFvFileSection(name);
    const std::unique_ptr<gfx::Typeface> typeface = gfx::Typeface::FromMemory(file.bytes());
    if (!typeface) Panic("a font is missing");
    for (const float size : {12.F, 14.F, 18.F, 28.F}) {
      canvas.DrawText(u"Boot Option Priorities: 41°C, Größe, Загрузка ←↑→↓", {20, y += 34},
                      {.color = gfx::kWhite, .typeface = typeface.get(), .text_size = size});
    }
  }
}

void DrawImages(gfx::Canvas& canvas) {
  auto* provider = LocateProtocol<IMAGE_PROVIDER_PROTOCOL>();
  provider->LoadPackage(&ImageFileGuid);
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (provider->GetImage(&ImageFileGuid, UINT16_MAX, &data, &size) != EFI_NOT_FOUND) {
    Panic("an image is there that should not be");
  }
  provider->GetImage(&ImageFileGuid, IMG_POINTER_ARROW, &data, &size);
  canvas.DrawBitmap(gfx::DecodeImage({data, size}), 20, 20);
  canvas.DrawBitmap(gfx::DecodeImage(ReadFvFileSection(IMG_COMBO_BUTTON_HOVER).bytes()), 80, 20);
}

void Paint(EFI_GRAPHICS_OUTPUT_PROTOCOL& display, int width, int height) {
  gfx::Bitmap screen = gfx::Bitmap::Create(width, height);
  gfx::Canvas canvas(screen);
  canvas.Clear(0xFF102030);
  canvas.DrawRoundRect({200, 20, 400, 80}, 12, {.color = 0x801CECFE});
  DrawTexts(canvas);
  DrawImages(canvas);
  display.Blt(&display, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(screen.pixels().data()),
              EfiBltBufferToVideo, 0, 0, 0, 0, width, height, 0);
}

[[noreturn]] void ReportInput(POINTER_CURSOR_PROTOCOL& pointer, OVERLAY_SERVICE_PROTOCOL* overlay) {
  auto* keys = LocateProtocol<KEY_CODE_PROTOCOL>();
  for (PointerEvent last = PointerEvent::kNone;;) {
    int32_t x = 0, y = 0, z = 0;
    PointerEvent event = {};
    pointer.Refresh(&pointer);
    pointer.GetPosition(&pointer, &x, &y, &z);
    pointer.GetEvent(&pointer, &event);
    if (std::exchange(last, event) != event) {
      DebugPrint("event %d at %d,%d\n", static_cast<int>(event), x, y);
    }
    if (overlay != nullptr) overlay->SetPointer(overlay, &pointer);
    if (KEY_RECORD key; keys->ReadKey(keys, &key) == EFI_SUCCESS) {
      DebugPrint("key %c\n", key.character);
    }
  }
}

}  // namespace

EFI_STATUS DriverMain(EFI_HANDLE /*image*/) {
  auto* display = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  const auto width = static_cast<int>(display->Mode->Info->HorizontalResolution);
  const auto height = static_cast<int>(display->Mode->Info->VerticalResolution);
  Paint(*display, width, height);

  auto* pointer = LocateProtocol<POINTER_CURSOR_PROTOCOL>();
  pointer->SetBounds(pointer, 0, 0, width, height);
  auto* overlay = LocateProtocol<OVERLAY_SERVICE_PROTOCOL>();
  if (overlay != nullptr) {
    overlay->SetDisplay(overlay, display, 1);
    overlay->Start(overlay);
    overlay->SetPosition(overlay, 0, /*y=*/400, /*x=*/200);
    overlay->Show(overlay);
  }
  DebugPrint("ready %s keyboard\n", overlay != nullptr ? "with" : "without");
  ReportInput(*pointer, overlay);
}
