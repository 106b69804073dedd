// Drives the real loop with keys and a pointer, on the simulated display with the real fonts and
// artwork. The loop runs on a thread of its own, but only while the test waits in a call to the
// rig; so a test reads from top to bottom, also across modal loops, and may touch the toolkit in
// between.
#pragma once

#include <functional>
#include <memory>
#include <semaphore>
#include <string>
#include <string_view>
#include <thread>

#include "platform/protocols/pointer_cursor.h"
#include "platform/uefi/console.h"
#include "tests/host/firmware/devices.h"
#include "toolkit/view/view.h"

namespace sim {

// A firmware volume with the fonts and the artwork, the image provider over it, and a pointer
// service that the rig moves. A display and a keyboard are not among them.
FirmwareVolume& InstallGuiServices();

}  // namespace sim

class ToolkitRig {
 public:
  // Installs all devices, starts the toolkit with the fonts, and runs its main loop.
  explicit ToolkitRig(uint32_t width = 1024, uint32_t height = 768);
  // Runs `program`, such as RunGraphicalSetup, on the devices that the test has installed.
  explicit ToolkitRig(std::function<void()> program);
  // Ends every loop that still runs.
  ~ToolkitRig();

  static CView* page_layer();
  // The loop, or the program, has returned.
  bool finished() const { return finished_; }

  // Lets the loop run for this long in simulated time.
  void RunFor(uint64_t milliseconds);
  // Long enough for everything to be presented and for a scroll to end.
  void Settle() { RunFor(150); }
  // Calls `action` from within the loop, where it may run a modal loop, and settles.
  void Call(std::function<void()> action);

  // Each of these settles after every key.
  void Press(uint16_t scan_code, char16_t character = 0, uint32_t shift_state = 0);
  // '\r' is Enter, '\t' Tab and '\b' Backspace.
  void Type(std::u16string_view text);

  // One sample of the pointer, and the time of one frame.
  void Point(int x, int y, PointerEvent event = PointerEvent::kNone);
  // Each of these settles at its end. A view stands for its centre.
  void MoveTo(int x, int y);
  void MoveTo(const CView* view);
  void Click(int x, int y);
  void Click(const CView* view);
  void DoubleClick(int x, int y);  // The alternate event alone.
  // Comes to rest before the release, so that nothing is flung.
  void Drag(int from_x, int from_y, int to_x, int to_y);
  // Downwards for positive steps.
  void Wheel(int steps);

  // Of the display, as 0x00RRGGBB.
  static uint32_t PixelAt(int x, int y) { return sim::display().At(x, y); }
  // Whether the display shows what repainting and composing every view anew gives.
  bool MatchesFullRepaint();
  // A relative path is in the build folder.
  static void SavePng(const std::string& path);

 private:
  void Start(std::function<void()> program);
  void Pause();

  std::thread thread_;
  std::binary_semaphore loop_may_run_{0};
  std::binary_semaphore test_may_run_{0};
  std::function<void()> action_;
  bool finished_ = false;
};
