// Shows each popup of the POST services over the power-on screen, one for each key that is pressed
// between them, and logs what it returned.

#include "core/hii_strings.h"
#include "generated/strings.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/protocols/post_services.h"
#include "platform/uefi/console.h"

namespace {

constexpr EFI_GUID kHotKeyWaitStarts = Guid("1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D");

POST_SERVICES_PROTOCOL* post = nullptr;
Event wait_starts;

void AwaitKey() {
  EFI_INPUT_KEY key;
  while (EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key))) gBS->Stall(1000);
}

void AskYesOrNo() {
  uint8_t choice = 9;
  const EFI_STATUS status =
      post->MessageBox(u"Storage", u"The array is degraded. Rebuild it before the system starts?",
                       ButtonLayout::kYesNo, &choice);
  DebugPrint("Popups: %r %d\n", status, choice);
}

void AskWithButtonList() {
  const EFI_STRING_ID buttons[] = {STR_YES, STR_NO, STR_CANCEL};
  const POPUP_KEY exit_key = {.scan_code = SCAN_F1};
  uint8_t choice = 9;
  POPUP_KEY pressed;
  const EFI_STATUS status = post->MessageBoxWithOptions(
      u"Fan error", u"The processor fan has stopped.\nContinue?", nullptr, BoxKind::kError,
      ButtonLayout::kButtonList, buttons, std::size(buttons), &exit_key, 1, &choice, &pressed);
  DebugPrint("Popups: %r %d %d\n", status, choice, pressed.scan_code);
}

void ShowProgress() {
  void* popup = nullptr;
  POPUP_KEY pressed;
  post->CallbackPopup(PopupOperation::kOpen, u"Memory test", u"Testing the first of two modules",
                      u"Press any key", 0, &popup, nullptr);
  while (pressed == POPUP_KEY()) {
    post->CallbackPopup(PopupOperation::kUpdate, nullptr, u"Testing the second module", nullptr, 45,
                        &popup, &pressed);
  }
  const EFI_STATUS status =
      post->CallbackPopup(PopupOperation::kClose, nullptr, nullptr, nullptr, 0, &popup, nullptr);
  DebugPrint("Popups: %r %c\n", status, pressed.character);
}

void SelectDay() {
  LIST_POPUP_ITEM items[] = {{.text = STR_MONDAY},
                             {.text = STR_TUESDAY, .kind = LIST_POPUP_ITEM::Kind::kDisabled},
                             {.text = LIST_POPUP_ITEM::kSeparatorText},
                             {.text = STR_SATURDAY},
                             {.text = STR_SUNDAY}};
  uint16_t index = 0;
  const ScopedApplicationTpl lowest_level;  // So that timer ticks reach the list.
  const EFI_STATUS status = post->SelectFromList(
      nullptr, STR_SELECT_BOOT_DEVICE, STR_BOOT_MENU_HELP, items, std::size(items), &index);
  DebugPrint("Popups: %r %d\n", status, index);
}

void EnterTexts() {
  char16_t year[5] = u"20";
  char16_t password[13] = {};
  TEXT_ENTRY_FIELD fields[] = {
      {STR_YEAR, 4, TEXT_ENTRY_FIELD::Filter::kDigits, false, year},
      {STR_ENTER_PASSWORD, 12, TEXT_ENTRY_FIELD::Filter::kAny, true, password}};
  const EFI_STATUS status =
      post->TextEntryPopup(kEnginePackage, STR_EDIT_BOX_LABEL, fields, std::size(fields), nullptr);
  DebugPrint("Popups: %r %s %s\n", status, year, password);
}

void Inform() {
  EFI_EVENT timer = nullptr;
  const EFI_STATUS status = post->InfoBox(u"Network", u"The link is up.", 3, &timer);
  DebugPrint("Popups: %r\n", status);
}

void ShowAll(EFI_EVENT /*event*/, void* /*context*/) {
  post = LocateProtocol<POST_SERVICES_PROTOCOL>();
  DebugPrint("Popups: ready\n");
  for (const auto show : {AskYesOrNo, AskWithButtonList, AskWithButtonList, ShowProgress, SelectDay,
                          EnterTexts, Inform}) {
    AwaitKey();
    show();
  }
}

}  // namespace

EFI_STATUS DriverMain(EFI_HANDLE /*image*/) {
  wait_starts = Event::OnProtocol(kHotKeyWaitStarts, ShowAll);
  return EFI_SUCCESS;
}
