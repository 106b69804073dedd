#include "tests/host/toolkit/rig.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>

#include "board/services/services.h"
#include "platform/firmware.h"
#include "platform/protocols/image_provider.h"
#include "tests/host/firmware/console.h"
#include "tests/host/firmware/firmware.h"
#include "toolkit/loop/input_manager.h"
#include "toolkit/render/renderer.h"
#include "toolkit/screen.h"
#include "toolkit/text/fonts.h"

namespace {

constexpr uint64_t kFrameMs = 16;

constexpr struct {
  EFI_GUID file;
  const char* path;
} kFonts[] = {
    {Guid("10131007-9EDD-469F-A07A-6D875C1FF85F"), BUILD_FOLDER "generated/fonts/regular.ttf"},
    {Guid("5C617E2E-B148-41C2-A6BA-886BC6A09420"), BUILD_FOLDER "generated/fonts/medium.ttf"},
    {Guid("F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1"), BUILD_FOLDER "generated/fonts/light.ttf"},
};

struct PointerState {
  int x = 0;
  int y = 0;
  PointerEvent event = PointerEvent::kNone;

  bool operator==(const PointerState&) const = default;
} pointer;

void InstallPointerService() {
  using Self = POINTER_CURSOR_PROTOCOL;
  const auto succeed = []<typename... Arguments>(Self*, Arguments...) { return EFI_SUCCESS; };
  static Self service = {
      .device_present = true,
      .Refresh = succeed,
      .SetBounds = succeed,
      .Start = succeed,
      .Hide = succeed,
      .GetPosition =
          [](Self*, int32_t* x, int32_t* y, int32_t* z) {
            *x = pointer.x;
            *y = pointer.y;
            *z = 0;
            return EFI_SUCCESS;
          },
      .SetSpeed = succeed,
      .GetEvent =
          [](Self*, PointerEvent* event) {
            *event = pointer.event;
            return EFI_SUCCESS;
          },
      .Stop = succeed,
      .SetMode = succeed,
      .IsDragging = [](Self*) { return pointer.event == PointerEvent::kLeft; },
  };
  InstallProtocol(&service);
}

// In place of the application's pointing device.
class RigPointer : public PointerSource {
 public:
  std::optional<POINTER_SAMPLE> GetState() override {
    if (std::exchange(last_, pointer) == pointer) return std::nullopt;
    return POINTER_SAMPLE{pointer.x, pointer.y, EventOf(pointer.event)};
  }

 private:
  static POINTER_SAMPLE::Event EventOf(PointerEvent event) {
    using enum POINTER_SAMPLE::Event;
    const std::map<PointerEvent, POINTER_SAMPLE::Event> events = {
        {PointerEvent::kNone, kMove},       {PointerEvent::kLeft, kLeft},
        {PointerEvent::kRight, kRight},     {PointerEvent::kDoubleClick, kAlternate},
        {PointerEvent::kWheelUp, kWheelUp}, {PointerEvent::kWheelDown, kWheelDown}};
    return events.at(event);
  }

  PointerState last_;
};

EFI_GUID ParseGuid(const std::string& text) {
  EFI_GUID guid = {};
  uint8_t* tail = guid.Data4;
  std::sscanf(text.c_str(), "%8x-%4hx-%4hx-%2hhx%2hhx-%2hhx%2hhx%2hhx%2hhx%2hhx%2hhx", &guid.Data1,
              &guid.Data2, &guid.Data3, tail, tail + 1, tail + 2, tail + 3, tail + 4, tail + 5,
              tail + 6, tail + 7);
  return guid;
}

void InvalidateTree(CView* view) {
  view->Invalidate();
  for (CView* child : view->Children()) InvalidateTree(child);
}

}  // namespace

sim::FirmwareVolume& sim::InstallGuiServices() {
  FirmwareVolume& volume = InstallFirmwareVolume();
  for (const auto& font : kFonts) volume.Add(font.file, ReadHostFile(font.path));
  std::ifstream list(BUILD_FOLDER "generated/art/volume.txt");
  for (std::string guid, type, path; list >> guid >> type >> path;) {
    volume.Add(ParseGuid(guid), ReadHostFile(path));
  }
  board::InstallImageProvider();
  InstallPointerService();
  return volume;
}

ToolkitRig::ToolkitRig(uint32_t width, uint32_t height) {
  sim::InstallDisplay({{width, height}});
  sim::InstallKeyboard();
  sim::InstallGuiServices();
  LocateProtocol<IMAGE_PROVIDER_PROTOCOL>()->LoadPackage(&ImageFileGuid);
  Start([] {
    RigPointer device;
    ASSERT_EQ(StartToolkit(sim::display().output), EFI_SUCCESS);
    for (const auto& font : kFonts) AddUiFont(font.file, ReadFvFileSection(font.file));
    GetInputManager().SetPointerDevice(&device);
    GetInputManager().RunMainLoop();
    StopToolkit();
  });
}

ToolkitRig::ToolkitRig(std::function<void()> program) { Start(std::move(program)); }

void ToolkitRig::Start(std::function<void()> program) {
  thread_ = std::thread([this, program] {
    loop_may_run_.acquire();
    program();
    finished_ = true;
    test_may_run_.release();
  });
  Settle();
}

ToolkitRig::~ToolkitRig() {
  constexpr int kMaxNestedLoops = 50;
  for (int i = 0; i < kMaxNestedLoops && !finished_; ++i) {
    GetInputManager().ExitModalLoop = GetInputManager().ExitMainLoop = true;
    RunFor(kFrameMs);
  }
  EXPECT_TRUE(finished_) << "the program does not end";
  finished_ ? thread_.join() : thread_.detach();
}

CView* ToolkitRig::page_layer() { return GetScreenElement()->page_layer(); }

// Simulated time moves only while the loop waits or finds no key, so that is where it pauses.
void ToolkitRig::RunFor(uint64_t milliseconds) {
  if (finished_) return;
  const auto waiting = std::make_shared<bool>(true);
  sim::After(milliseconds, [this, waiting] {
    if (*waiting) Pause();
  });
  loop_may_run_.release();
  test_may_run_.acquire();
  *waiting = false;
}

void ToolkitRig::Pause() {
  test_may_run_.release();
  loop_may_run_.acquire();
  if (action_) std::exchange(action_, nullptr)();
}

void ToolkitRig::Call(std::function<void()> action) {
  action_ = std::move(action);
  Settle();
}

void ToolkitRig::Press(uint16_t scan_code, char16_t character, uint32_t shift_state) {
  sim::keyboard().Press(scan_code, character, shift_state);
  Settle();
}

void ToolkitRig::Type(std::u16string_view text) {
  for (const char16_t character : text) Press(SCAN_NULL, character);
}

void ToolkitRig::Point(int x, int y, PointerEvent event) {
  pointer = {x, y, event};
  RunFor(kFrameMs);
}

void ToolkitRig::MoveTo(int x, int y) {
  Point(x, y);
  Settle();
}

void ToolkitRig::MoveTo(const CView* view) {
  MoveTo(view->GetScreenX() + view->GetWidth() / 2, view->GetScreenY() + view->GetHeight() / 2);
}

void ToolkitRig::Click(int x, int y) {
  Point(x, y);
  Point(x, y, PointerEvent::kLeft);
  MoveTo(x, y);
}

void ToolkitRig::Click(const CView* view) {
  Click(view->GetScreenX() + view->GetWidth() / 2, view->GetScreenY() + view->GetHeight() / 2);
}

void ToolkitRig::DoubleClick(int x, int y) {
  Point(x, y);
  Point(x, y, PointerEvent::kDoubleClick);
  MoveTo(x, y);
}

void ToolkitRig::Drag(int from_x, int from_y, int to_x, int to_y) {
  constexpr int kSteps = 20;
  Point(from_x, from_y);
  for (int step = 0; step <= kSteps; ++step) {
    Point(from_x + (to_x - from_x) * step / kSteps, from_y + (to_y - from_y) * step / kSteps,
          PointerEvent::kLeft);
  }
  Settle();
  MoveTo(to_x, to_y);
}

void ToolkitRig::Wheel(int steps) {
  for (int step = 0; step < std::abs(steps); ++step) {
    Point(pointer.x, pointer.y, steps > 0 ? PointerEvent::kWheelDown : PointerEvent::kWheelUp);
    MoveTo(pointer.x, pointer.y);
  }
}

bool ToolkitRig::MatchesFullRepaint() {
  CRenderer& renderer = GetRenderer();
  renderer.Update();
  const std::vector<uint32_t> shown = sim::display().pixels;
  InvalidateTree(renderer.root_view());
  renderer.InvalidateScreen();
  renderer.Update();
  return shown == sim::display().pixels;
}

void ToolkitRig::SavePng(const std::string& path) {
  const sim::Display& display = sim::display();
  std::vector<uint32_t> pixels = display.pixels;
  for (uint32_t& pixel : pixels) pixel |= gfx::kBlack;
  png_image image = {.version = PNG_IMAGE_VERSION,
                     .width = static_cast<uint32_t>(display.width),
                     .height = static_cast<uint32_t>(display.height),
                     .format = PNG_FORMAT_BGRA};
  EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) << path;
}
