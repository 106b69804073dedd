// The text consoles and the simple pointer.
#pragma once

#include "platform/uefi/base.h"

inline constexpr uint16_t SCAN_NULL = 0x00;
inline constexpr uint16_t SCAN_UP = 0x01;
inline constexpr uint16_t SCAN_DOWN = 0x02;
inline constexpr uint16_t SCAN_RIGHT = 0x03;
inline constexpr uint16_t SCAN_LEFT = 0x04;
inline constexpr uint16_t SCAN_HOME = 0x05;
inline constexpr uint16_t SCAN_END = 0x06;
inline constexpr uint16_t SCAN_INSERT = 0x07;
inline constexpr uint16_t SCAN_DELETE = 0x08;
inline constexpr uint16_t SCAN_PAGE_UP = 0x09;
inline constexpr uint16_t SCAN_PAGE_DOWN = 0x0A;
inline constexpr uint16_t SCAN_F1 = 0x0B;
inline constexpr uint16_t SCAN_F2 = 0x0C;
inline constexpr uint16_t SCAN_F3 = 0x0D;
inline constexpr uint16_t SCAN_F4 = 0x0E;
inline constexpr uint16_t SCAN_F5 = 0x0F;
inline constexpr uint16_t SCAN_F6 = 0x10;
inline constexpr uint16_t SCAN_F7 = 0x11;
inline constexpr uint16_t SCAN_F8 = 0x12;
inline constexpr uint16_t SCAN_F9 = 0x13;
inline constexpr uint16_t SCAN_F10 = 0x14;
inline constexpr uint16_t SCAN_F11 = 0x15;
inline constexpr uint16_t SCAN_F12 = 0x16;
inline constexpr uint16_t SCAN_ESC = 0x17;

inline constexpr char16_t CHAR_BACKSPACE = 0x08;
inline constexpr char16_t CHAR_TAB = 0x09;
inline constexpr char16_t CHAR_LINEFEED = 0x0A;
inline constexpr char16_t CHAR_CARRIAGE_RETURN = 0x0D;

inline constexpr uint32_t EFI_SHIFT_STATE_VALID = 0x80000000;
inline constexpr uint32_t EFI_RIGHT_SHIFT_PRESSED = 0x01;
inline constexpr uint32_t EFI_LEFT_SHIFT_PRESSED = 0x02;
inline constexpr uint32_t EFI_RIGHT_CONTROL_PRESSED = 0x04;
inline constexpr uint32_t EFI_LEFT_CONTROL_PRESSED = 0x08;
inline constexpr uint32_t EFI_RIGHT_ALT_PRESSED = 0x10;
inline constexpr uint32_t EFI_LEFT_ALT_PRESSED = 0x20;
inline constexpr uint32_t EFI_RIGHT_LOGO_PRESSED = 0x40;
inline constexpr uint32_t EFI_LEFT_LOGO_PRESSED = 0x80;
inline constexpr uint32_t EFI_MENU_KEY_PRESSED = 0x100;
inline constexpr uint32_t EFI_SYS_REQ_PRESSED = 0x200;

inline constexpr uint8_t EFI_TOGGLE_STATE_VALID = 0x80;
inline constexpr uint8_t EFI_SCROLL_LOCK_ACTIVE = 0x01;
inline constexpr uint8_t EFI_NUM_LOCK_ACTIVE = 0x02;
inline constexpr uint8_t EFI_CAPS_LOCK_ACTIVE = 0x04;

struct EFI_INPUT_KEY {
  uint16_t ScanCode;
  char16_t UnicodeChar;
};

struct EFI_KEY_STATE {
  uint32_t KeyShiftState;
  uint8_t KeyToggleState;
};

struct EFI_KEY_DATA {
  EFI_INPUT_KEY Key;
  EFI_KEY_STATE KeyState;
};
static_assert(sizeof(EFI_KEY_DATA) == 12);

struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("387477C1-69C7-11D2-8E39-00A0C969723B");
  using This = EFI_SIMPLE_TEXT_INPUT_PROTOCOL;

  EFI_STATUS (*Reset)(This*, bool extended_verification);
  EFI_STATUS (*ReadKeyStroke)(This*, EFI_INPUT_KEY* key);
  EFI_EVENT WaitForKey;
};

using EFI_KEY_NOTIFY_FUNCTION = EFI_STATUS (*)(EFI_KEY_DATA* key);

struct EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("DD9E7534-7762-4698-8C14-F58517A625AA");
  using This = EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL;

  EFI_STATUS (*Reset)(This*, bool extended_verification);
  EFI_STATUS (*ReadKeyStrokeEx)(This*, EFI_KEY_DATA* key);
  EFI_EVENT WaitForKeyEx;
  EFI_STATUS (*SetState)(This*, const uint8_t* toggle_state);
  EFI_STATUS(*RegisterKeyNotify)
  (This*, const EFI_KEY_DATA* key, EFI_KEY_NOTIFY_FUNCTION notify, void** registration);
  EFI_STATUS (*UnregisterKeyNotify)(This*, void* registration);
};

// Text colours. An attribute is a foreground colour and, in the high nibble, one of the first
// eight.
inline constexpr uint8_t EFI_BLACK = 0x0;
inline constexpr uint8_t EFI_BLUE = 0x1;
inline constexpr uint8_t EFI_GREEN = 0x2;
inline constexpr uint8_t EFI_CYAN = 0x3;
inline constexpr uint8_t EFI_RED = 0x4;
inline constexpr uint8_t EFI_MAGENTA = 0x5;
inline constexpr uint8_t EFI_BROWN = 0x6;
inline constexpr uint8_t EFI_LIGHTGRAY = 0x7;
inline constexpr uint8_t EFI_DARKGRAY = 0x8;
inline constexpr uint8_t EFI_LIGHTBLUE = 0x9;
inline constexpr uint8_t EFI_LIGHTGREEN = 0xA;
inline constexpr uint8_t EFI_LIGHTCYAN = 0xB;
inline constexpr uint8_t EFI_LIGHTRED = 0xC;
inline constexpr uint8_t EFI_LIGHTMAGENTA = 0xD;
inline constexpr uint8_t EFI_YELLOW = 0xE;
inline constexpr uint8_t EFI_WHITE = 0xF;
constexpr uint8_t EFI_TEXT_ATTR(uint8_t foreground, uint8_t background) {
  return static_cast<uint8_t>(foreground | background << 4);
}

struct EFI_SIMPLE_TEXT_OUTPUT_MODE {
  int32_t MaxMode;
  int32_t Mode;
  int32_t Attribute;
  int32_t CursorColumn;
  int32_t CursorRow;
  bool CursorVisible;
};

struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("387477C2-69C7-11D2-8E39-00A0C969723B");
  using This = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

  EFI_STATUS (*Reset)(This*, bool extended_verification);
  EFI_STATUS (*OutputString)(This*, const char16_t* text);
  EFI_STATUS (*TestString)(This*, const char16_t* text);
  EFI_STATUS (*QueryMode)(This*, size_t mode, size_t* columns, size_t* rows);
  EFI_STATUS (*SetMode)(This*, size_t mode);
  EFI_STATUS (*SetAttribute)(This*, size_t attribute);
  EFI_STATUS (*ClearScreen)(This*);
  EFI_STATUS (*SetCursorPosition)(This*, size_t column, size_t row);
  EFI_STATUS (*EnableCursor)(This*, bool visible);
  EFI_SIMPLE_TEXT_OUTPUT_MODE* Mode;
};

struct EFI_SIMPLE_POINTER_STATE {
  int32_t RelativeMovementX;
  int32_t RelativeMovementY;
  int32_t RelativeMovementZ;
  bool LeftButton;
  bool RightButton;
};

struct EFI_SIMPLE_POINTER_MODE {
  uint64_t ResolutionX;
  uint64_t ResolutionY;
  uint64_t ResolutionZ;
  bool LeftButton;
  bool RightButton;
};

struct EFI_SIMPLE_POINTER_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("31878C87-0B75-11D5-9A4F-0090273FC14D");
  using This = EFI_SIMPLE_POINTER_PROTOCOL;

  EFI_STATUS (*Reset)(This*, bool extended_verification);
  EFI_STATUS (*GetState)(This*, EFI_SIMPLE_POINTER_STATE* state);
  EFI_EVENT WaitForInput;
  EFI_SIMPLE_POINTER_MODE* Mode;
};
