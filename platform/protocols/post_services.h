// The driver's interface to the firmware: the boot flow, which the boot manager calls once POST is
// done, and the power-on messages and popups that any driver may show.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"
#include "platform/uefi/graphics.h"
#include "platform/uefi/hii.h"

// What owns the screen.
enum class ENGINE_STATE : uint64_t {
  kLoaded = 0,
  kTextScreen = 1,
  kQuietLogo = 2,
  kBootFlow = 3,
  kEnteringSetup = 4,
  kSetupRunning = 5,
  kBootMenuRequested = 6,
  kBooting = 7,
};

// Where an image goes. The caller's x and y count inwards from the edges that the name mentions.
enum class IMAGE_POSITION : uint32_t {
  kLeftTop = 0,
  kCenterTop = 1,
  kRightTop = 2,
  kRightCenter = 3,
  kRightBottom = 4,
  kCenterBottom = 5,
  kLeftBottom = 6,
  kLeftCenter = 7,
  kCenter = 8,
  kCustom = 9,
};

// The low nibble of a message box's layout byte; the high nibble aligns the body text.
enum class ButtonLayout : uint8_t {
  kNone = 0,
  kOk = 1,
  kOkCancel = 2,
  kYesNo = 3,
  kButtonList = 4,
  kProgress = 5,
};

// Selects a message box's colours.
enum class BoxKind : uint32_t {
  kNormal = 0,
  kNote = 1,
  kSuccess = 3,
  kWarning = 4,
  kError = 5,
  kPlain = 6,
  kPlainAlternate = 7,
};
// Added to a box kind: the text screen is cleared before the box is shown.
inline constexpr uint32_t kBoxKindClearScreen = 0x1000;

enum class MessageMode : uint32_t { kContinueAtCursor = 1 };

enum class PopupOperation : uint8_t { kOpen = 1, kUpdate = 2, kClose = 3 };

struct POPUP_KEY {
  uint16_t scan_code = 0;
  char16_t character = 0;
  uint32_t shift_state = 0;

  constexpr bool operator==(const POPUP_KEY&) const = default;
};

struct LIST_POPUP_ITEM {
  enum class Kind : uint8_t { kNormal = 0, kDisabled = 1, kHidden = 2, kHiddenExitKey = 3 };
  static constexpr EFI_STRING_ID kSeparatorText = 0;
  static constexpr EFI_STRING_ID kHiddenText = 1;

  EFI_STRING_ID text = kSeparatorText;
  uint16_t reserved = 0;
  POPUP_KEY hot_key;
  // Runs when the item is chosen; the list then stays open.
  void (*callback)(uint64_t owner, void* popup, uint16_t* index, uint64_t data) = nullptr;
  uint64_t data = 0;
  Kind kind = Kind::kNormal;
};
static_assert(sizeof(LIST_POPUP_ITEM) == 40 && offsetof(LIST_POPUP_ITEM, callback) == 16 &&
              offsetof(LIST_POPUP_ITEM, kind) == 32);

struct TEXT_ENTRY_FIELD {
  enum class Filter : uint8_t { kAny = 0, kDigits, kLetters, kLettersAndDigits, kCallback };

  EFI_STRING_ID prompt;
  uint8_t max_length;
  Filter filter;
  bool masked;
  char16_t* text;  // The initial text, then the result; has room for max_length and a terminator.
};
using TextEntryFilter = bool (*)(uint16_t field, char16_t character, const char16_t* text);

struct POST_SERVICES_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF");

  EFI_STATUS (*RunBootFlow)();
  EFI_STATUS (*ShowMessage)(const char16_t* text);
  EFI_STATUS (*ShowMessageWithMode)(const char16_t* text, MessageMode mode);
  EFI_STATUS(*DrawGraphicText)
  (const char16_t* text, int64_t x, int64_t y, IMAGE_POSITION position,
   EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground, EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);
  EFI_STATUS(*MessageBox)
  (const char16_t* title, const char16_t* text, ButtonLayout layout, uint8_t* choice);
  EFI_STATUS (*LeaveQuietLogo)();
  EFI_STATUS (*SetCursor)(size_t column, size_t row);
  EFI_STATUS (*GetCursor)(size_t* column, size_t* row);
  EFI_STATUS (*ProgressStart)(size_t x, size_t y, size_t width, size_t height, size_t steps);
  EFI_STATUS (*ProgressStep)();
  ENGINE_STATE (*GetEngineState)();
  EFI_STATUS(*InfoBox)
  (const char16_t* title, const char16_t* text, uint64_t timeout_seconds, EFI_EVENT* timer);
  EFI_STATUS (*SetTextAttribute)(uint8_t attribute);
  // A null package means the driver's own strings.
  EFI_STATUS(*SelectFromList)
  (EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help, LIST_POPUP_ITEM* items,
   uint16_t count, uint16_t* selected);
  EFI_STATUS(*MessageBoxWithOptions)
  (const char16_t* title, const char16_t* text, const char16_t* status_text, BoxKind kind,
   ButtonLayout layout, const EFI_STRING_ID* buttons, uint16_t button_count,
   const POPUP_KEY* exit_keys, uint16_t exit_key_count, uint8_t* choice, POPUP_KEY* pressed_key);
  EFI_STATUS(*CallbackPopup)
  (PopupOperation operation, const char16_t* title, const char16_t* text,
   const char16_t* status_text, uint64_t percent, void** popup, POPUP_KEY* pressed_key);
  EFI_STATUS (*GetTextAttribute)(uint8_t* attribute);
  EFI_STATUS(*TextEntryPopup)
  (EFI_HII_HANDLE package, EFI_STRING_ID title, TEXT_ENTRY_FIELD* fields, uint16_t count,
   TextEntryFilter filter);
};
static_assert(offsetof(POST_SERVICES_PROTOCOL, MessageBox) == 4 * sizeof(void*));
static_assert(offsetof(POST_SERVICES_PROTOCOL, SelectFromList) == 13 * sizeof(void*));
static_assert(sizeof(POST_SERVICES_PROTOCOL) == 18 * sizeof(void*));
