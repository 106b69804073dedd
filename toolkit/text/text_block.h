// A text broken into lines, with the colours that its escape sequences ask for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/paint.h"

// How many characters it takes to reach `width`, counting the one that does.
size_t FitTextChars(std::u16string_view text, const gfx::Paint& paint, int width);
// The length of the first line when breaking at white space, which stays at the line's end. A line
// feed always ends the line, and a word that is wider than the line is cut.
size_t BreakTextLine(std::u16string_view text, const gfx::Paint& paint, int width);

class CTextBlock {
 public:
  // No text is this wide, so only line feeds break it.
  static constexpr int kUnlimitedWidth = 1 << 30;

  struct Breaking {
    int width = kUnlimitedWidth;
    size_t max_lines = SIZE_MAX;  // What does not fit them is left out,
    bool ellipsis = false;        // and with this the last one then ends in three dots.
    bool at_words = true;
  };

  // Indexes into text().
  struct Line {
    size_t begin = 0;
    size_t end = 0;  // Without the line feed or the blanks at which the line was broken.
    int width = 0;
  };

  struct CaretPlace {
    size_t line = 0;  // One past the last line, when the text ends with a line feed.
    int x = 0;
  };

  CTextBlock(std::u16string_view text, const gfx::Paint& paint, const Breaking& breaking);

  // Without the escape sequences.
  const std::u16string& text() const { return text_; }
  const gfx::Paint& paint() const { return paint_; }
  std::span<const Line> lines() const { return lines_; }
  int WidestLine() const;
  CaretPlace PlaceCaret(size_t position) const;

  // `origin` is on the baseline. The paint's colour holds until the first escape sequence.
  void DrawLine(gfx::Canvas& canvas, const Line& line, gfx::Point origin, gfx::Paint paint) const;
  std::u16string_view LineText(const Line& line) const { return Slice(line.begin, line.end); }

 private:
  struct ColorChange {
    size_t position;
    gfx::Color color;
  };

  std::u16string_view Slice(size_t begin, size_t end) const;
  void FindColorChanges(std::u16string_view marked_up);
  void BreakLines(const Breaking& breaking);
  void AddShortenedLine(size_t begin, int width);

  std::u16string text_;
  gfx::Paint paint_;
  std::vector<Line> lines_;
  std::vector<ColorChange> color_changes_;
};
