#include "app/dialogs/progress_popup.h"

#include <algorithm>

#include "app/items/navigation.h"
#include "app/kit/popup.h"
#include "app/per_run.h"
#include "app/session/pointer_device.h"
#include "core/hii_strings.h"
#include "generated/strings.h"
#include "platform/format.h"
#include "platform/uefi/services.h"
#include "toolkit/loop/input_manager.h"

namespace {

constexpr uint64_t kComplete = 100;

struct Progress {
  Ref<ITEM_NODE> popup;
  std::u16string title;
  std::u16string message;
  std::u16string line;
  uint64_t percent = 0;
  size_t dots = 0;
};
PerRun<Progress> progress;

Ref<ITEM_NODE> BuildProgressPopup() {
  constexpr PopupLayout kLayout = {.top = 274, .height = 220};
  return PopupItem(kLayout, [] { return progress->title; })
      .Holding({
          TextItem([] { return progress->message; }, {kParagraph, kLayout.Line(0, 76)}),
          TextItem([] { return progress->line; }, {kBodyText, kLayout.Line(84, 22)}),
          ITEM_TEMPLATE(ITEM_KIND::kLevelBar, {kLevelBar, kLayout.Line(112, 12)})
              .Data(BOUND_VALUE_TYPE::kInt64, [] { return BoundValue::Number(progress->percent); }),
      });
}

// The work is not done until the popup closes, so the line stops at 99% and shows life with dots.
std::u16string NextProgressLine(uint64_t percent) {
  constexpr size_t kDotCycle = 4;
  std::u16string line =
      Format(u"%s%d%%", GetHiiString(STR_PROGRESS), std::min(percent, kComplete - 1));
  if (percent >= kComplete) line.append(progress->dots++ % kDotCycle, u'.');
  return line;
}

void Paint(const char16_t* title, const char16_t* text, uint64_t percent) {
  if (title != nullptr) progress->title = title;
  if (text != nullptr) progress->message = text;
  progress->percent = std::min(percent, kComplete);
  if (!progress->popup) progress->popup = BuildProgressPopup();
  ShowItemTree(progress->popup.get());

  const bool was_modal = std::exchange(ModalActiveFlag, true);
  GetInputManager().ForgetLeftButton();
  GetInputManager().RunSinglePass();
  ModalActiveFlag = was_modal;
}

}  // namespace

EFI_STATUS ProgressService(PopupOperation operation, const char16_t* title, const char16_t* text,
                           const char16_t* /*status_text*/, uint64_t percent, void** popup,
                           POPUP_KEY* /*pressed_key*/) {
  if (gST->ConOut == nullptr) return EFI_NOT_READY;
  switch (operation) {
    case PopupOperation::kOpen:
      *progress = {};
      if (popup != nullptr) *popup = &*progress;
      SuspendPointer(true);
      Paint(title, text, percent);
      break;
    case PopupOperation::kUpdate:
      if (popup == nullptr || *popup == nullptr) return EFI_UNSUPPORTED;
      progress->line = NextProgressLine(percent);
      Paint(title, text, percent);
      break;
    case PopupOperation::kClose:
      SuspendPointer(false);
      if (IsShown(progress->popup.get())) ClosePopup();
      *progress = {};
      break;
  }
  return EFI_SUCCESS;
}
