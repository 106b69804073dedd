#include "update/utility/flashing.h"

#include "app/dialogs/message_box.h"
#include "app/items/navigation.h"
#include "core/hii_strings.h"
#include "generated/strings.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/hardware.h"
#include "platform/uefi/console.h"
#include "update/image/flash_driver.h"
#include "update/image/staged_capsule.h"
#include "update/utility/utility.h"
#include "update/utility/utility_page.h"

namespace {

struct {
  const uint32_t* counter;
  uint32_t start;
} flash_progress;

// By value, as the pointers of FLASH_IMAGE_INFO are not aligned.
std::u16string TextAt(const char* ascii) { return Format(u"%a", ascii); }

void FlashProgressCallback() {
  const uint32_t done = flash_progress.start - *flash_progress.counter;
  if (flash_progress.start == 0 || done > flash_progress.start) return;
  ShowFlashProgress(uint64_t{done} * 100 / flash_progress.start);
}

void NotifyBoard() {
  if (auto* board = LocateProtocol<FLASH_NOTIFY_PROTOCOL>()) board->Notify(board, u"VornLumoFlash");
}

void DropPendingKeys(bool thoroughly) {
  if (gST->ConIn != nullptr) gST->ConIn->Reset(gST->ConIn, thoroughly);
}

// EFI_UNSUPPORTED for an image that is not this board's; any other error for one that is no image.
EFI_STATUS AcceptImage(ByteSpan image) {
  if (const EFI_STATUS status = LoadFlashDriverFromImage(image); EFI_ERROR(status)) return status;
  return CheckImageFitsBoard(image, LocateProtocol<FIRMWARE_FLASH_PROTOCOL>()) ? EFI_SUCCESS
                                                                               : EFI_UNSUPPORTED;
}

// Gives the reason when it fails.
std::optional<std::u16string> FlashFirmwareImage(ByteSpan image) {
  constexpr size_t kShowFullBarMicroseconds = 500'000;
  const auto* service = LocateProtocol<FIRMWARE_FLASH_PROTOCOL>();
  if (service == nullptr) return GetHiiString(STR_NO_FLASH_SERVICE);
  NotifyBoard();
  DropPendingKeys(false);
  ShowFlashProgress(0);

  flash_progress = {service->info->progress, *service->info->progress};
  *service->info->flags = service->kFlags;
  if (service->Update(image.data(), FlashProgressCallback, service->kMode) != service->kAccepted) {
    DropPendingKeys(false);  // They were not meant for the message that follows.
    HideFlashProgress();
    return TextAt(service->info->error_text);
  }
  gBS->Stall(kShowFullBarMicroseconds);
  return std::nullopt;
}

void ResetTimerNotify(EFI_EVENT /*event*/, void* /*context*/) {
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

[[noreturn]] void AnnounceSuccessAndReset() {
  constexpr uint64_t kResetDelayMilliseconds = 5000;
  constexpr uint16_t kPostCodePort = 0x80;
  constexpr uint8_t kResetFailedCode = 0x55;
  // Resets the machine if the box is left waiting. Nothing reads it, and as this never returns it
  // is never closed: it is held only to keep the timer armed.
  // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores)
  const Event reset_timer =
      Event::Timer(TimerRelative, kResetDelayMilliseconds, ResetTimerNotify, nullptr, TPL_NOTIFY);
  NotifyBoard();
  DropPendingKeys(true);
  ShowMessageBoxText({}, GetHiiString(STR_UPDATE_SUCCEEDED));
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  while (true) hw::Out8(kPostCodePort, kResetFailedCode);
}

}  // namespace

FirmwareTexts DescribeFirmware(const FLASH_IMAGE_INFO& info) {
  return {TextAt(info.model), TextAt(info.major_version) + TextAt(info.minor_version),
          TextAt(info.date)};
}

bool ConfirmImage(ByteSpan image, std::u16string_view preface) {
  if (const EFI_STATUS status = AcceptImage(image); EFI_ERROR(status)) {
    ShowMessageBoxIds(STR_UTILITY_NAME, status == EFI_UNSUPPORTED ? STR_IMAGE_NOT_FOR_BOARD
                                                                  : STR_NOT_A_FIRMWARE_IMAGE);
    return false;
  }
  const FirmwareTexts texts = DescribeFirmware(*LocateProtocol<FIRMWARE_FLASH_PROTOCOL>()->info);
  ShowSelectedImageInfo(texts);
  const std::u16string question =
      std::u16string(preface) +
      Format(GetHiiString(STR_IMAGE_INFORMATION), texts.model, texts.version, texts.date);
  return ShowMessageBoxIdText(STR_CONFIRM_UPDATE, question, ButtonLayout::kYesNo) == kFirstButton;
}

void FlashConfirmedImage(ByteSpan image) {
  const std::optional<std::u16string> failure = FlashFirmwareImage(image);
  if (!failure) AnnounceSuccessAndReset();
  ShowMessageBoxIdText(STR_UPDATE_FAILED_TITLE, *failure);
}

void OfferDownloadedImage(ByteSpan image) {
  const bool confirmed = ConfirmImage(image, GetHiiString(STR_DOWNLOAD_SUCCEEDED));
  ReturnToCurrentPage();
  if (confirmed) FlashConfirmedImage(image);
}

void FlashFromCapsuleAtBoot() {
  if (GetBootMode() != BOOT_ON_FLASH_UPDATE) return;
  const ByteSpan image = FindUpdateCapsule();
  if (!EFI_ERROR(AcceptImage(image)) && !FlashFirmwareImage(image)) AnnounceSuccessAndReset();
  ShowMessageBoxText({}, GetHiiString(STR_CAPSULE_UPDATE_FAILED));
}
