#include "tests/host/toolkit/rig.h"

#include <gtest/gtest.h>
#include <zlib.h>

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

std::string BigEndian(size_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string PngChunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  return BigEndian(data.size()) + body +
         BigEndian(crc32_z(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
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
  for (std::string name, guid, section; list >> name >> guid >> section;) {
    volume.Add(ParseGuid(guid), ReadHostFile(section.substr(section.find(':') + 1)));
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
  std::vector<Bytef> rows;
  for (size_t i = 0; i < display.pixels.size(); ++i) {
    if (i % display.width == 0) rows.push_back(0);  // No filter.
    for (const int shift : {16, 8, 0})
      rows.push_back(static_cast<Bytef>(display.pixels[i] >> shift));
  }
  uLongf size = compressBound(rows.size());
  std::string packed(size, 0);
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, rows.data(), rows.size());
  const std::string eight_bit_rgb = {8, 2, 0, 0, 0};
  std::ofstream(path, std::ios::binary)
      << "\x89PNG\r\n\x1a\n"
      << PngChunk("IHDR", BigEndian(display.width) + BigEndian(display.height) + eight_bit_rgb)
      << PngChunk("IDAT", packed.substr(0, size)) << PngChunk("IEND", "");
}
