#include "core/password_prompt.h"

#include <algorithm>
#include <string>

#include "core/hooks.h"
#include "core/post/post_services.h"
#include "core/post/ui_override.h"
#include "core/screen/console_strings.h"
#include "core/screen/consoles.h"
#include "core/screen/graphics_screen.h"
#include "core/screen/text_drawing.h"
#include "core/screen/text_layout.h"
#include "generated/strings.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/uefi/console.h"

namespace {

// Named events for other drivers.
constexpr EFI_GUID kPromptStartsEvent = Guid("073E7E01-2611-4E85-B896-A3B6767CBA00");
constexpr EFI_GUID kAdministratorAcceptedEvent = Guid("541D5A75-95EE-43C7-9E5D-2394DC486249");
constexpr EFI_GUID kUserAcceptedEvent = Guid("AB1404CA-4801-4208-98BF-30D521DAD4D3");
constexpr EFI_GUID kPasswordRefusedEvent = Guid("D69240C0-DD40-4F2D-9863-4848DA6E615F");
constexpr EFI_GUID kPromptEndsEvent = Guid("B9B038B0-E2B6-4AAB-9435-4165ECFED032");

constexpr uint32_t kVerifyingPasswordCode = 0x03051006;
constexpr uint32_t kInvalidPasswordCode = 0x03051001;

constexpr uint8_t kBoxAttribute = EFI_TEXT_ATTR(EFI_WHITE, EFI_BLUE);
constexpr uint8_t kFieldAttribute = EFI_TEXT_ATTR(EFI_BLUE, EFI_LIGHTGRAY);

// What the box adds, in cells, around its field, around its title and to the title's rows.
constexpr size_t kFieldMargins = 4;
constexpr size_t kTitleMargins = 6;
constexpr size_t kRowsBesideTitle = 4;

void PrepareTextConsole() {
  SetConsoleMode(ConsoleMode::kText);
  const std::optional<TextGeometry> console = QueryConsoleGeometry();
  if (!console) {
    AdoptConsoleGeometry();
  } else if (*console != ScreenGeometry) {
    SelectTextModeForGeometry();
  }
  ClearGraphicsScreen();
  InvalidateScreenShadow();
  FlushScreen();
}

void ShowInField(TextPoint field, size_t width, std::u16string_view text, uint8_t attribute) {
  FillRect({field.column, field.row, width, 1}, attribute);
  DrawStringAt(field.column, field.row, text, attribute);
  MarkRowsDirty(field.row, field.row);
  FlushScreen();
}

void ShowStars(TextPoint field, size_t width, size_t typed) {
  ShowInField(field, width, std::u16string(typed, u'*'), kFieldAttribute);
  if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut) {
    console->SetAttribute(console, kFieldAttribute);
    console->SetCursorPosition(console, field.column + std::min(typed, width - 1), field.row);
    console->EnableCursor(console, true);
  }
}

void HideCursor() {
  if (gST->ConOut != nullptr) gST->ConOut->EnableCursor(gST->ConOut, false);
}

ACCESS_LEVEL AskForPassword(TextPoint field, size_t width, size_t attempts) {
  while (attempts > 0) {
    std::vector<char16_t, WipingAllocator<char16_t>> typed(kMaxPasswordLength + 1);
    const EFI_STATUS status = ReadPasswordLine(typed, field);
    if (status == EFI_ABORTED) continue;
    if (status == EFI_TIMEOUT) break;

    typed.back() = 0;
    if (const ACCESS_LEVEL level = MatchPassword(typed.data()); level != ACCESS_LEVEL::kNone) {
      return level;
    }
    --attempts;
    ShowPasswordMessage(width, STR_INVALID_PASSWORD, field, /*wait=*/attempts > 0);
  }
  return ACCESS_LEVEL::kNone;
}

}  // namespace

ACCESS_LEVEL PromptPassword(size_t attempts) {
  SignalNamedEvent(kPromptStartsEvent);
  ReportStatusCode(EFI_PROGRESS_CODE, kVerifyingPasswordCode);
  RunPostHotKeysHook();  // A DEL that is already waiting still counts.
  ResetTextInput();
  const std::unique_ptr<SCREEN_BUFFER> saved_screen = SaveScreenBuffer();

  const size_t width =
      std::max(kMaxPasswordLength, StringCells(GetConsoleString(STR_INVALID_PASSWORD)));
  const TextPoint field = DrawPasswordBox(STR_ENTER_PASSWORD, width);
  const ACCESS_LEVEL level = AskForPassword(field, width, attempts);

  if (level == ACCESS_LEVEL::kNone) {
    SignalNamedEvent(kPasswordRefusedEvent);
    ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, kInvalidPasswordCode);
    ShowPasswordMessage(width, STR_INVALID_PASSWORD, field, /*wait=*/false);
  } else {
    ClearTextScreen();
    FlushScreen();
    SetSystemAccess(level);
    SignalNamedEvent(level == ACCESS_LEVEL::kUser ? kUserAcceptedEvent
                                                  : kAdministratorAcceptedEvent);
  }
  SignalNamedEvent(kPromptEndsEvent);
  ActiveScreen() = *saved_screen;
  return level;
}

TextPoint DrawPasswordBox(EFI_STRING_ID title, size_t field_width) {
  TextPoint field;
  if (POST_UI_OVERRIDE_PROTOCOL* ui = BindPostUiOverride()) {
    ui->DrawPasswordBox(title, field_width, &field.column, &field.row);
    return field;
  }
  PrepareTextConsole();

  const std::u16string text = GetConsoleString(title);
  const size_t widest = ScreenGeometry.columns - 2;
  const size_t wanted = std::max(field_width + kFieldMargins, StringCells(text) + kTitleMargins);
  const size_t title_rows = (wanted + widest - 1) / widest;
  const size_t width = std::min(wanted, widest);
  const TextRect box{(widest - width) / 2, (ScreenGeometry.rows - kRowsBesideTitle - 1) / 2, width,
                     title_rows + kRowsBesideTitle};

  DrawBox(box, kBoxAttribute);
  DrawWrappedText({box.column + 2, box.row, box.width - 3, title_rows}, text, kBoxAttribute);
  MarkRowsDirty(box.row, box.row + box.height - 1);
  FlushScreen();
  return {box.column + 2, box.row + title_rows + 1};
}

EFI_STATUS ReadPasswordLine(std::span<char16_t> buffer, TextPoint field) {
  const size_t max_length = buffer.size() - 1;
  if (POST_UI_OVERRIDE_PROTOCOL* ui = BindPostUiOverride()) {
    return ui->ReadPasswordLine(buffer.data(), max_length, field.column, field.row);
  }

  Wipe(WritableBytesOf(buffer));
  size_t length = 0;
  while (true) {
    ShowStars(field, max_length, length);
    const KEY_RECORD key = WaitForKeyRecord();
    if (key.character == CHAR_CARRIAGE_RETURN) {
      HideCursor();
      ResetTextInput();
      return EFI_SUCCESS;
    }
    if (key.scan_code == SCAN_ESC && key.character == 0) {
      HideCursor();
      Wipe(WritableBytesOf(buffer));
      return EFI_ABORTED;
    }
    if (key.IsEmpty()) {
      RunHook(HOOK_INPUT_REJECTED);
    } else if (key.character == CHAR_BACKSPACE && length > 0) {
      buffer[--length] = 0;
    } else if (key.character >= u' ' && key.character <= u'~' && length < max_length) {
      buffer[length++] = key.character;
    }
  }
}

void ShowPasswordMessage(size_t width, EFI_STRING_ID text, TextPoint field, bool wait) {
  if (POST_UI_OVERRIDE_PROTOCOL* ui = BindPostUiOverride()) {
    ui->ShowPasswordMessage(width, text, field.column, field.row, wait);
    return;
  }
  const std::u16string message = GetConsoleString(text);
  ShowInField(field, width, message, kBoxAttribute);
  if (!wait) return;
  while (WaitForKeyRecord().character != CHAR_CARRIAGE_RETURN) {
  }
  ShowInField(field, std::max(width, StringCells(message)), u"", kBoxAttribute);
}
