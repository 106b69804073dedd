/*
 * Publishes the protocol that checks and writes update images, with the identity and progress that
 * its users read through shared pointers. An update opens the sealed image, makes sure that the
 * payload fits, writes it in steps, then reads everything back and compares. A failure leaves its
 * reason in the shared record.
 */
#include "board/flash/flash_service.h"

#include <algorithm>

#include "board/flash/board_flash.h"
#include "board/flash/sealed_image.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/firmware_identity.h"
#include "platform/protocols/firmware_flash.h"

namespace board {
namespace {

using Service = FIRMWARE_FLASH_PROTOCOL;

constexpr uint32_t kRefused = 1;
constexpr uint32_t kSteps = 100;

uint32_t flags = 0;
uint32_t steps_left = kSteps;
FLASH_IMAGE_INFO info = {.flags = &flags, .progress = &steps_left, .error_text = ""};

uint32_t Fail(const char* reason) {
  DebugPrint("Flash: %a\n", reason);
  // Only the pointer is kept, so the reason must outlive the call, as the literals passed here do.
  info.error_text = reason;
  return kRefused;
}

uint32_t WriteAndVerify(const BoardFlash& flash, ByteSpan payload, Service::Progress progress) {
  // Allocated before the first write, so that a lack of memory shows while the flash is still
  // untouched.
  Buffer read_back = Buffer::Allocate(payload.size());
  if (!read_back) return Fail("There is not enough memory.");

  DebugPrint("Flash: writing\n");
  for (size_t step = 0; step < kSteps; ++step) {
    // Scaling by the step leaves no gap or overlap when the size does not divide evenly: 250 bytes
    // are cut at 0, 2, 5, 7 and so on, and the last step ends at 250.
    const size_t start = payload.size() * step / kSteps;
    const size_t end = payload.size() * (step + 1) / kSteps;
    if (EFI_ERROR(flash.Write(start, payload.subspan(start, end - start)))) {
      return Fail("The flash could not be written.");
    }
    // Lowered before the callback, which thus sees this step as done.
    --steps_left;
    progress();
  }
  if (EFI_ERROR(flash.Flush()) || EFI_ERROR(flash.Read(0, read_back.bytes())) ||
      !SameBytes(read_back.bytes(), payload)) {
    return Fail("The flash does not hold what was written.");
  }
  DebugPrint("Flash: written\n");
  return Service::kAccepted;
}

uint32_t Update(const void* image, Service::Progress progress, size_t /*mode*/) {
  const std::optional<ByteSpan> payload = OpenSealedImage(image, RunningFirmware().model);
  if (!payload) return Fail("The image is not signed for this board.");
  const std::optional<BoardFlash> flash = BoardFlash::Find();
  if (!flash || payload->size() > flash->size()) return Fail("The image does not fit the flash.");
  const uint32_t result = WriteAndVerify(*flash, *payload, progress);
  // Reset after success and failure alike, so the next update counts down from the full number.
  steps_left = kSteps;
  return result;
}

uint32_t Check(const void* image, Service::Progress, size_t /*mode*/, Service*) {
  return OpenSealedImage(image, RunningFirmware().model) ? Service::kAccepted : kRefused;
}

}  // namespace

EFI_STATUS InstallFlashService() {
  // Static because the published record keeps pointers into these strings after the return.
  // Version 105 is split into "01" and "05".
  static const FirmwareIdentity identity = RunningFirmware();
  static const std::string major = Format("%02d", identity.version / 100);
  static const std::string minor = Format("%02d", identity.version % 100);
  info.major_version = major.c_str();
  info.minor_version = minor.c_str();
  info.date = identity.date.c_str();
  info.model = identity.model.c_str();

  static Service service = {.info = &info, .Update = Update, .Check = Check};
  return InstallProtocol(&service);
}

}  // namespace board
