// Measures the unchanged setup driver from outside, by standing between it and the keyboard, the
// pointer, the display and the boot services. meter.py sends it commands over a serial port.
//
// A command is taken when setup asks for a key, and answered when setup next goes to sleep, which
// it does once it has nothing left to present. Between two commands setup stands still.

#include <algorithm>
#include <optional>

#include "platform/bytes.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/protocols/key_code.h"
#include "platform/protocols/pointer_cursor.h"
#include "platform/uefi/graphics.h"
#include "tests/bench/guest_clock.h"

namespace {

// The boot flow signals this when it starts to wait for hot keys.
constexpr EFI_GUID kWaitStartsEvent = Guid("1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D");

struct Command {
  enum class Kind : uint16_t {
    kKey,          // The scan code and the character.
    kPoint,        // x and y.
    kRest,         // Seconds and milliseconds.
    kBlend,        // Times the reference.
    kWatchMemory,  // From now on; this slows the pool down.
  };
  Kind kind;
  uint16_t first;
  uint16_t second;
};

struct Answer {
  uint32_t microseconds;  // Until the last pixel was presented.
  uint32_t pixels;
  int32_t pages;  // In use, beyond those that were before the setup driver was loaded.
  int32_t peak_pages;
};

// --- The serial port: one that the firmware knows nothing of ---

constexpr uint16_t kDataPort = 0x2E8;
constexpr uint16_t kStatusPort = kDataPort + 5;
constexpr uint8_t kByteWaiting = 0x01;
constexpr uint8_t kReadyToSend = 0x20;

void AwaitPort(uint8_t status) {
  constexpr size_t kPollMicroseconds = 20;
  while ((hw::In8(kStatusPort) & status) == 0) gBS->Stall(kPollMicroseconds);
}

Command ReceiveCommand() {
  Command command = {};
  for (uint8_t& byte : AsWritableBytes(command)) {
    AwaitPort(kByteWaiting);
    byte = hw::In8(kDataPort);
  }
  return command;
}

void Send(const Answer& answer) {
  for (const uint8_t byte : AsBytes(answer)) {
    AwaitPort(kReadyToSend);
    hw::Out8(kDataPort, byte);
  }
}

// --- The reference: one plain alpha blend over the screen ---

constexpr size_t kScreenPixels = 1024 * 768;
using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

[[gnu::noinline, gnu::optimize("no-tree-vectorize")]] void Blend(const Pixel* layer,
                                                                 Pixel* screen) {
  for (size_t i = 0; i < kScreenPixels; ++i) {
    const Pixel over = layer[i], under = screen[i];
    const auto mix = [alpha = uint32_t{over.Reserved}](uint32_t a, uint32_t b) {
      return static_cast<uint8_t>((a * alpha + b * (255 - alpha)) / 255);
    };
    screen[i] = {mix(over.Blue, under.Blue), mix(over.Green, under.Green),
                 mix(over.Red, under.Red)};
  }
}

std::vector<Pixel> blend_layer(kScreenPixels, {0x10, 0x20, 0x40, 0x80});
std::vector<Pixel> blend_screen(kScreenPixels);

// --- Memory. The map sees all of it, also what the firmware allocates on setup's behalf. ---

int32_t CountFreePages() {
  alignas(EFI_MEMORY_DESCRIPTOR) static uint8_t map[256 << 10];
  size_t size = sizeof map, key = 0, stride = 0;
  uint32_t version = 0;
  gBS->GetMemoryMap(&size, reinterpret_cast<EFI_MEMORY_DESCRIPTOR*>(map), &key, &stride, &version);
  uint64_t pages = 0;
  for (size_t offset = 0; offset < size; offset += stride) {
    const auto& range = *reinterpret_cast<const EFI_MEMORY_DESCRIPTOR*>(map + offset);
    if (range.Type == EfiConventionalMemory) pages += range.NumberOfPages;
  }
  return static_cast<int32_t>(pages);
}

const int32_t free_pages_at_start = CountFreePages();
bool watching_memory = false;
int32_t peak_pages = 0;

int32_t NotePagesInUse() {
  if (!watching_memory) return 0;
  const ScopedTpl guard(TPL_NOTIFY);
  const int32_t pages = free_pages_at_start - CountFreePages();
  peak_pages = std::max(peak_pages, pages);
  return pages;
}

// --- One measurement ---

struct Measurement {
  uint64_t min_microseconds = 0;
  uint64_t start = hw::ReadTimeStampCounter();
  uint64_t end = start;
  uint32_t pixels = 0;
};

const GuestClock guest_clock;
bool taking_commands = false;
std::optional<Measurement> running;
int32_t pointer_x = 0;
int32_t pointer_y = 0;

void Finish() {
  Send({static_cast<uint32_t>(guest_clock.Microseconds(running->end - running->start)),
        running->pixels, NotePagesInUse(), peak_pages});
  running.reset();
}

// Returns the key that setup is to get.
std::optional<KEY_RECORD> Start(const Command& command) {
  running.emplace();
  switch (command.kind) {
    case Command::Kind::kKey:
      return KEY_RECORD{.scan_code = command.first, .character = command.second};
    case Command::Kind::kPoint:
      pointer_x = command.first;
      pointer_y = command.second;
      break;
    case Command::Kind::kRest:
      running->min_microseconds = (command.first * uint64_t{1000} + command.second) * 1000;
      break;
    case Command::Kind::kBlend:
      Blend(blend_layer.data(), blend_screen.data());
      running->end = hw::ReadTimeStampCounter();
      Finish();
      break;
    case Command::Kind::kWatchMemory:
      watching_memory = true;
      Finish();
      break;
  }
  return std::nullopt;
}

// --- The services that setup sees ---

const EFI_BOOT_SERVICES real_services = *gBS;
decltype(EFI_GRAPHICS_OUTPUT_PROTOCOL::Blt) real_blt;

EFI_STATUS ReadKey(KEY_CODE_PROTOCOL* /*self*/, KEY_RECORD* key) {
  while (taking_commands && !running) {
    if (const std::optional<KEY_RECORD> pressed = Start(ReceiveCommand())) {
      *key = *pressed;
      return EFI_SUCCESS;
    }
  }
  return EFI_NOT_READY;
}

EFI_STATUS GetPosition(POINTER_CURSOR_PROTOCOL* /*self*/, int32_t* x, int32_t* y, int32_t* z) {
  *x = pointer_x;
  *y = pointer_y;
  *z = 0;
  return EFI_SUCCESS;
}

EFI_STATUS Blt(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, Pixel* buffer,
               EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t from_x, size_t from_y, size_t x,
               size_t y, size_t width, size_t height, size_t row_bytes) {
  const EFI_STATUS status =
      real_blt(self, buffer, operation, from_x, from_y, x, y, width, height, row_bytes);
  if (running && operation != EfiBltVideoToBltBuffer) {
    running->end = hw::ReadTimeStampCounter();
    running->pixels += width * height;
  }
  return status;
}

EFI_STATUS WaitForEvent(size_t count, EFI_EVENT* events, size_t* index) {
  if (running && guest_clock.Microseconds(hw::ReadTimeStampCounter() - running->start) >=
                     running->min_microseconds) {
    Finish();
  }
  return real_services.WaitForEvent(count, events, index);
}

EFI_STATUS AllocateWatchedPool(EFI_MEMORY_TYPE type, size_t size, void** buffer) {
  const EFI_STATUS status = real_services.AllocatePool(type, size, buffer);
  if (size >= EFI_PAGE_SIZE) NotePagesInUse();
  return status;
}

}  // namespace

EFI_STATUS DriverMain(EFI_HANDLE /*image*/) {
  HandleProtocol<KEY_CODE_PROTOCOL>(gST->ConsoleInHandle)->ReadKey = ReadKey;
  LocateProtocol<POINTER_CURSOR_PROTOCOL>()->GetPosition = GetPosition;
  real_blt = std::exchange(LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>()->Blt, Blt);
  gBS->WaitForEvent = WaitForEvent;
  gBS->AllocatePool = AllocateWatchedPool;
  static const Event on_wait =
      Event::OnProtocol(kWaitStartsEvent, [](EFI_EVENT, void*) { taking_commands = true; });
  return EFI_SUCCESS;
}
