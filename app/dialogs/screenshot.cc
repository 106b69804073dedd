// F12: saves a picture of the screen on a USB drive.

#include "app/dialogs/message_box.h"
#include "app/files/files.h"
#include "app/items/navigation.h"
#include "app/kit/popup.h"
#include "app/session/hot_keys.h"
#include "core/hii_strings.h"
#include "generated/strings.h"
#include "graphics/codec/bmp.h"
#include "platform/format.h"
#include "platform/uefi/services.h"
#include "toolkit/loop/input_manager.h"
#include "toolkit/render/renderer.h"

namespace {

using Volume = USB_VOLUME_LIST::Volume;

// Null when the user cancels.
const Volume* AskForDrive(const std::vector<Volume>& drives) {
  const Volume* chosen = nullptr;
  const auto list_labels = [&drives] {
    std::vector<std::u16string> labels;
    labels.reserve(drives.size());
    for (const Volume& drive : drives) labels.push_back(drive.label);
    return labels;
  };
  const auto choose = [&drives, &chosen](const ItemEvent& event) {
    if (event.number && *event.number < drives.size()) chosen = &drives[*event.number];
    ClosePopup();
  };
  const Ref<ITEM_NODE> popup = ChoicePopupItem(STR_SELECT_USB_DRIVE, list_labels, choose);
  RunModalPopup(*popup);
  return chosen;
}

std::u16string ScreenshotPath(const Volume& drive) {
  constexpr int kCentury = 100;
  EFI_TIME now = {};
  gRT->GetTime(&now, nullptr);
  return Format(u"%s%02d%02d%02d%02d%02d%02d.BMP", drive.name, now.Year % kCentury, now.Month,
                now.Day, now.Hour, now.Minute, now.Second);
}

void WriteScreenshotBmp(const USB_VOLUME_LIST& volumes, const Volume& drive, const Buffer& file) {
  const std::u16string path = ScreenshotPath(drive);
  switch (file ? SaveFile(volumes, path, file.bytes()) : SaveResult::kCannotWrite) {
    case SaveResult::kSaved:
      ShowMessageBoxIdText(STR_CAPTURE_SUCCEEDED,
                           Format(u"%s %s", GetHiiString(STR_IMAGE_SAVED_IN), path));
      break;
    case SaveResult::kCannotCreate:
      ShowMessageBoxIds(STR_CAPTURE_FAILED, STR_USB_DRIVE_NTFS);
      break;
    case SaveResult::kCannotWrite:
      ShowMessageBoxIds(STR_CAPTURE_FAILED, STR_USB_DRIVE_FULL);
      break;
  }
}

void CaptureScreen() {
  // A list of its own, as the page underneath may be working with UsbVolumeList.
  const USB_VOLUME_LIST volumes = ScanFileSystemVolumes();
  if (volumes.usb.empty()) {
    ShowMessageBoxIds(STR_CAPTURE_FAILED, STR_CAPTURE_NO_DRIVE);
    return;
  }
  const Buffer file = gfx::EncodeBmp(GetRenderer().screen_bitmap());
  if (const Volume* drive = AskForDrive(volumes.usb)) WriteScreenshotBmp(volumes, *drive, file);
}

}  // namespace

void TakeScreenshot() {
  static bool busy = false;
  if (std::exchange(busy, true)) return;
  CaptureScreen();
  // A dialog whose picture was taken still waits for its own answer.
  GetInputManager().ExitModalLoop = false;
  busy = false;
}
