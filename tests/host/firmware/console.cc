#include "tests/host/firmware/console.h"

#include "platform/firmware.h"
#include "tests/host/firmware/firmware.h"
#include "tests/host/firmware/internal.h"

namespace sim {
namespace {

using Output = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

// They select the width of the glyphs that follow and take no cell.
constexpr char16_t kNarrowMark = 0xFFF0;
constexpr char16_t kWideMark = 0xFFF1;

EFI_SIMPLE_TEXT_OUTPUT_MODE mode;

EFI_STATUS ClearScreen(Output*) {
  console().cells.assign(console().columns * console().rows,
                         {' ', static_cast<uint8_t>(mode.Attribute)});
  mode.CursorColumn = mode.CursorRow = 0;
  return EFI_SUCCESS;
}

EFI_STATUS QueryMode(Output*, size_t number, size_t* columns, size_t* rows) {
  if (number >= console().modes.size()) return EFI_UNSUPPORTED;
  std::tie(*columns, *rows) = console().modes[number];
  return EFI_SUCCESS;
}

EFI_STATUS SetMode(Output* self, size_t number) {
  if (EFI_ERROR(QueryMode(self, number, &console().columns, &console().rows)))
    return EFI_UNSUPPORTED;
  mode.Mode = static_cast<int32_t>(number);
  return ClearScreen(self);
}

void NextRow() {
  TextConsole& screen = console();
  if (++mode.CursorRow < static_cast<int32_t>(screen.rows)) return;
  --mode.CursorRow;
  screen.cells.erase(screen.cells.begin(),
                     screen.cells.begin() + static_cast<ptrdiff_t>(screen.columns));
  screen.cells.resize(screen.columns * screen.rows);
}

EFI_STATUS OutputString(Output*, const char16_t* text) {
  for (const char16_t character : std::u16string_view(text)) {
    if (character == '\r') {
      mode.CursorColumn = 0;
    } else if (character == '\n') {
      NextRow();
    } else if (character != kNarrowMark && character != kWideMark) {
      console().At(mode.CursorColumn, mode.CursorRow) = {character,
                                                         static_cast<uint8_t>(mode.Attribute)};
      mode.CursorColumn = (mode.CursorColumn + 1) % static_cast<int32_t>(console().columns);
      if (mode.CursorColumn == 0) NextRow();
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS SetCursorPosition(Output*, size_t column, size_t row) {
  if (column >= console().columns || row >= console().rows) return EFI_UNSUPPORTED;
  mode.CursorColumn = static_cast<int32_t>(column);
  mode.CursorRow = static_cast<int32_t>(row);
  return EFI_SUCCESS;
}

Output output = {
    .Reset =
        [](Output* self, bool) {
          mode.Attribute = EFI_LIGHTGRAY;
          return ClearScreen(self);
        },
    .OutputString = OutputString,
    .TestString = [](auto...) { return EFI_SUCCESS; },
    .QueryMode = QueryMode,
    .SetMode = SetMode,
    .SetAttribute =
        [](Output*, size_t attribute) {
          mode.Attribute = static_cast<int32_t>(attribute);
          return EFI_SUCCESS;
        },
    .ClearScreen = ClearScreen,
    .SetCursorPosition = SetCursorPosition,
    .EnableCursor =
        [](Output*, bool visible) {
          mode.CursorVisible = visible;
          return EFI_SUCCESS;
        },
    .Mode = &mode,
};

EFI_STATUS ResetKeyboard() {
  if (keyboard().reset_drops_keys) keyboard().keys.clear();
  return EFI_SUCCESS;
}

EFI_STATUS ReadKey(EFI_KEY_DATA* key) {
  if (keyboard().keys.empty()) {
    AdvanceTime(1000);
    return EFI_NOT_READY;
  }
  *key = keyboard().keys.front();
  keyboard().keys.pop_front();
  return EFI_SUCCESS;
}

EFI_SIMPLE_TEXT_INPUT_PROTOCOL input = {
    .Reset = [](auto...) { return ResetKeyboard(); },
    .ReadKeyStroke =
        [](auto*, EFI_INPUT_KEY* key) {
          EFI_KEY_DATA data = {};
          const EFI_STATUS status = ReadKey(&data);
          *key = data.Key;
          return status;
        },
};

EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL extended_input = {
    .Reset = [](auto...) { return ResetKeyboard(); },
    .ReadKeyStrokeEx = [](auto*, EFI_KEY_DATA* key) { return ReadKey(key); },
    .SetState = [](auto...) { return EFI_SUCCESS; },
    .RegisterKeyNotify = [](auto...) { return EFI_UNSUPPORTED; },
    .UnregisterKeyNotify = [](auto...) { return EFI_UNSUPPORTED; },
};

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  std::string utf8;
  for (const char16_t c : text) {
    const int trailing = c < 0x80 ? 0 : c < 0x800 ? 1 : 2;
    utf8 += static_cast<char>("\x00\xC0\xE0"[trailing] | c >> 6 * trailing);
    for (int i = trailing - 1; i >= 0; --i) utf8 += static_cast<char>(0x80 | (c >> 6 * i & 0x3F));
  }
  return utf8;
}

std::string TextConsole::Text() const {
  std::u16string text;
  for (size_t row = 0; row < rows; ++row) {
    for (size_t column = 0; column < columns; ++column)
      text += cells[row * columns + column].character;
    while (text.ends_with(' ')) text.pop_back();
    text += '\n';
  }
  return ToUtf8(text);
}

TextConsole& console() { return Immortal<TextConsole>(); }

TextConsole& InstallTextConsole(std::vector<std::pair<size_t, size_t>> modes) {
  mode = {.MaxMode = static_cast<int32_t>(modes.size()), .Attribute = EFI_LIGHTGRAY};
  console().modes = std::move(modes);
  SetMode(&output, mode.MaxMode - 1);
  gST->ConOut = &output;
  InstallProtocol(gST->ConsoleOutHandle, &output);
  console().handle = gST->ConsoleOutHandle;
  return console();
}

void Keyboard::Press(uint16_t scan_code, char16_t character, uint32_t shift_state) {
  keys.push_back(
      {{scan_code, character}, {EFI_SHIFT_STATE_VALID | shift_state, EFI_TOGGLE_STATE_VALID}});
}

void Keyboard::Type(std::u16string_view text) {
  for (const char16_t character : text) Press(SCAN_NULL, character);
}

Keyboard& keyboard() { return Immortal<Keyboard>(); }

Keyboard& InstallKeyboard() {
  const auto signal_if_pressed = [](EFI_EVENT event, void*) {
    if (!keyboard().keys.empty()) gBS->SignalEvent(event);
  };
  gBS->CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, signal_if_pressed, nullptr, &input.WaitForKey);
  extended_input.WaitForKeyEx = input.WaitForKey;
  gST->ConIn = &input;
  InstallProtocol(gST->ConsoleInHandle, &extended_input);
  InstallProtocol(gST->ConsoleInHandle, &input);
  keyboard().handle = gST->ConsoleInHandle;
  return keyboard();
}

}  // namespace sim
