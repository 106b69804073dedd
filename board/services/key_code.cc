// The keyboard service, over the firmware's extended text input.

#include "platform/protocols/key_code.h"

#include "board/services/services.h"
#include "platform/firmware.h"
#include "platform/uefi/console.h"

namespace board {
namespace {

EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* input = nullptr;
KEY_RECORD typed_on_screen;

EFI_STATUS Reset(KEY_CODE_PROTOCOL* /*self*/, bool extended_verification) {
  return input->Reset(input, extended_verification);
}

EFI_STATUS ReadKey(KEY_CODE_PROTOCOL* /*self*/, KEY_RECORD* key) {
  if (key == nullptr) return EFI_INVALID_PARAMETER;
  *key = std::exchange(typed_on_screen, {});
  if (!key->IsEmpty()) return EFI_SUCCESS;
  EFI_KEY_DATA data{};
  if (const EFI_STATUS status = input->ReadKeyStrokeEx(input, &data); EFI_ERROR(status)) {
    return status;
  }
  *key = {.scan_code = data.Key.ScanCode,
          .character = data.Key.UnicodeChar,
          .shift_state = data.KeyState.KeyShiftState,
          .toggle_state = data.KeyState.KeyToggleState};
  // Shift has done its work by making this a '+' or a capital. With Tab it still means something.
  if (key->character > u' ') {
    key->shift_state &= ~(EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED);
  }
  return EFI_SUCCESS;
}

KEY_CODE_PROTOCOL key_code = {Reset, ReadKey, nullptr};

}  // namespace

void TypeKey(const KEY_RECORD& key) { typed_on_screen = key; }

void InstallKeyCode() {
  input = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
  if (input == nullptr) return;
  key_code.WaitForKey = input->WaitForKeyEx;
  InstallProtocol(gST->ConsoleInHandle, &key_code);
}

}  // namespace board
