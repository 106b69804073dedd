// The board's keyboard service over the simulated keyboard.
#pragma once

#include "platform/firmware.h"
#include "platform/protocols/key_code.h"
#include "tests/host/firmware/console.h"

namespace sim {

// Installs the keyboard too.
inline Keyboard& InstallKeyCode() {
  static KEY_CODE_PROTOCOL protocol = {
      .Reset = [](KEY_CODE_PROTOCOL*, bool) { return gST->ConIn->Reset(gST->ConIn, false); },
      .ReadKey =
          [](KEY_CODE_PROTOCOL*, KEY_RECORD* key) {
            auto* input = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(keyboard().handle);
            EFI_KEY_DATA data = {};
            const EFI_STATUS status = input->ReadKeyStrokeEx(input, &data);
            *key = {data.Key.ScanCode, data.Key.UnicodeChar, data.KeyState.KeyShiftState,
                    data.KeyState.KeyToggleState};
            return status;
          },
  };
  Keyboard& installed = InstallKeyboard();
  protocol.WaitForKey = gST->ConIn->WaitForKey;
  InstallProtocol(gST->ConsoleInHandle, &protocol);
  return installed;
}

}  // namespace sim
