// The in-memory image of the text console. Drawing changes only the image: the caller marks the
// rows it changed and flushes, and only the cells that differ from the console are sent.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/uefi/base.h"

inline constexpr size_t kMaxScreenColumns = 100;
inline constexpr size_t kMaxScreenRows = 31;
inline constexpr size_t kScreenCells = kMaxScreenColumns * kMaxScreenRows;

// Light grey on black. An attribute has the foreground in its low nibble, the background above.
inline constexpr uint8_t kDefaultAttribute = 0x07;
inline constexpr uint8_t kBrightAttribute = 0x0F;  // White on black.

struct TextPoint {
  size_t column = 0;
  size_t row = 0;
};

struct TextRect {
  size_t column = 0;
  size_t row = 0;
  size_t width = 0;
  size_t height = 0;
};

struct TextGeometry {
  size_t columns = kMaxScreenColumns;
  size_t rows = kMaxScreenRows;

  constexpr size_t cells() const { return columns * rows; }
  constexpr size_t IndexOf(size_t column, size_t row) const { return row * columns + column; }
  constexpr bool Exceeds(const TextGeometry& other) const {
    return columns > other.columns && rows > other.rows;
  }
  constexpr bool operator==(const TextGeometry&) const = default;
};
// Assumed when the console does not tell its own.
inline constexpr TextGeometry kFallbackGeometry{80, 24};

// Never larger than the buffer.
inline TextGeometry ScreenGeometry;

// A wide character takes its own cell and the next one.
struct SCREEN_BUFFER {
  SCREEN_BUFFER() { Blank(0, kScreenCells); }

  void Blank(size_t first, size_t count) {
    std::fill_n(attributes.begin() + first, count, kDefaultAttribute);
    std::fill_n(characters.begin() + first, count, u' ');
  }
  // The two ranges may overlap.
  void Move(size_t from, size_t to, size_t count);

  std::array<uint8_t, kScreenCells> attributes;
  std::array<char16_t, kScreenCells> characters;
};

SCREEN_BUFFER& ActiveScreen();
// Blanks the image.
void ResetScreenBuffer();
// Blanks the image and the console.
void ClearTextScreen();
// Blanks the console and hides the cursor; what the image holds returns with the next flush.
void ClearConsole(uint8_t attribute = kDefaultAttribute);
// Resets the console device, which blanks it.
void ResetConsole();
// Something else has drawn over the console: the next flush sends every cell of the dirty rows.
void InvalidateScreenShadow();
// The opposite: the next flush sends only what is drawn from now on.
void AssumeScreenShown();

std::unique_ptr<SCREEN_BUFFER> SaveScreenBuffer();
// Puts a copy back and sends all of it to the console. Does nothing for null.
void RestoreScreenBuffer(std::unique_ptr<SCREEN_BUFFER> copy);

// Both bounds are included.
void MarkRowsDirty(size_t first, size_t last);
void MarkAllRowsDirty();
void FlushScreen();

// Moves the first `used_rows` rows of the image to a narrower row length.
void ResizeScreenColumns(size_t columns, size_t used_rows);

// Sets the console mode that has the engine's geometry, else mode 0 and the fallback geometry.
EFI_STATUS SelectTextModeForGeometry();
// The size of the console's current mode; nothing when there is no console or it does not tell.
std::optional<TextGeometry> QueryConsoleGeometry();
// Makes the console's size the engine's, as far as the buffer allows.
void AdoptConsoleGeometry();
