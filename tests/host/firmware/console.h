// The simulated text console and keyboard.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/uefi/console.h"

namespace sim {

struct TextConsole {
  struct Cell {
    char16_t character = ' ';
    uint8_t attribute = EFI_LIGHTGRAY;
  };

  // The screen as UTF-8, one line to a row, without trailing blanks.
  std::string Text() const;
  bool Shows(const std::string& text) const { return Text().find(text) != std::string::npos; }
  Cell& At(size_t column, size_t row) { return cells.at(row * columns + column); }

  EFI_HANDLE handle = nullptr;
  std::vector<std::pair<size_t, size_t>> modes;  // Columns and rows.
  size_t columns = 0;
  size_t rows = 0;
  std::vector<Cell> cells;
};

// Becomes ConOut, in the last of its modes.
TextConsole& InstallTextConsole(std::vector<std::pair<size_t, size_t>> modes = {{80, 25},
                                                                                {100, 31}});
TextConsole& console();

struct Keyboard {
  void Press(uint16_t scan_code, char16_t character = 0, uint32_t shift_state = 0);
  // '\r' is Enter, '\t' Tab and '\b' Backspace.
  void Type(std::u16string_view text);

  EFI_HANDLE handle = nullptr;
  std::deque<EFI_KEY_DATA> keys;
  // A reset drops the keys that wait, as on a real keyboard, only when this is set.
  bool reset_drops_keys = false;
};

// Becomes ConIn, with both input protocols. Finding no key takes a millisecond, so that time
// passes in a polling loop.
Keyboard& InstallKeyboard();
Keyboard& keyboard();

std::string ToUtf8(std::u16string_view text);

}  // namespace sim
