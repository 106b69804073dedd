#include "core/screen/text_layout.h"

#include <algorithm>

#include "core/hii_strings.h"
#include "platform/pool.h"
#include "platform/text.h"

namespace {

constexpr char16_t kEscape = 0x1B;
constexpr char16_t kLastAscii = 0x7F;
constexpr size_t kEscapeIntroLength = 2;  // ESC [
constexpr size_t kMaxEscapeLength = kEscapeIntroLength + 8;
constexpr size_t kCodePoints = 0x10000;

// Pixel widths by code point, 0 while unmeasured: asking the font allocates an image each time.
Buffer glyph_widths;

bool HasFont() { return Hii.font != nullptr || !EFI_ERROR(LocateHiiProtocols()); }

struct Glyph {
  EFI_STATUS status;  // A warning when the font lacks the character and may give a stand-in.
  uint8_t width;      // 0 when it gives no image.
};

Glyph FetchGlyph(char16_t character) {
  EFI_IMAGE_OUTPUT* glyph = nullptr;
  const EFI_STATUS status = Hii.font->GetGlyph(Hii.font, character, nullptr, &glyph, nullptr);
  if (EFI_ERROR(status) || glyph == nullptr) return {status, 0};
  const PoolPtr<EFI_IMAGE_OUTPUT> image(glyph);
  const PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> bitmap(glyph->Image.Bitmap);
  return {status, static_cast<uint8_t>(glyph->Width)};
}

// 0 for a character that has no glyph, nothing when the font fails.
std::optional<uint8_t> MeasureGlyph(char16_t character) {
  if (glyph_widths[character] != 0) return glyph_widths[character];
  const Glyph glyph = FetchGlyph(character);
  if (EFI_ERROR(glyph.status)) return std::nullopt;
  return glyph_widths[character] = glyph.width;
}

// An escape, a width mark or a character: what a text is never cut in the middle of.
struct TextUnit {
  size_t length;
  size_t cells;
};

TextUnit FirstUnit(std::u16string_view text) {
  if (const std::optional<ColorEscape> escape = ParseColorEscape(text)) return {escape->end + 1, 0};
  if (IsWidthMark(text.front())) return {1, 0};
  return {1, IsWideChar(text.front()) ? size_t{2} : size_t{1}};
}

// The length of the text up to and including its first visible character.
size_t ThroughFirstCharacter(std::u16string_view text) {
  return std::min(FitStringToWidth(text, 0) + 1, text.size());
}

// Takes the next line off a paragraph, with the blank at which it breaks.
std::u16string_view TakeLine(std::u16string_view& paragraph, size_t width) {
  size_t length = std::max(FitStringToWidth(paragraph, width), ThroughFirstCharacter(paragraph));
  size_t dropped = 0;
  if (length < paragraph.size()) {
    const size_t blank = paragraph.rfind(u' ', length);
    if (blank != std::u16string_view::npos && blank > 0) {
      length = blank;
      dropped = 1;
    }
  }
  const std::u16string_view line = paragraph.substr(0, length);
  paragraph.remove_prefix(length + dropped);
  return line;
}

// Takes the text up to the next line end, and that line end, off the text.
std::u16string_view TakeParagraph(std::u16string_view& text) {
  const std::u16string_view paragraph = text.substr(0, text.find_first_of(u"\r\n"));
  text.remove_prefix(paragraph.size());
  if (text.starts_with(u'\r')) text.remove_prefix(1);
  if (text.starts_with(u'\n')) text.remove_prefix(1);
  return paragraph;
}

}  // namespace

size_t StringDisplayWidth(std::u16string_view text) {
  if (!HasFont()) return 0;
  if (glyph_widths.empty()) glyph_widths = Buffer::Allocate(kCodePoints);
  if (glyph_widths.empty()) return 0;

  size_t pixels = 0;
  for (const char16_t character : text) {
    std::optional<uint8_t> width = MeasureGlyph(character);
    if (width == 0) width = MeasureGlyph(u' ');
    if (!width) break;
    pixels += *width;
  }
  return pixels / EFI_GLYPH_WIDTH * kWidthUnitsPerCell;
}

void FreeGlyphWidthTable() { glyph_widths = {}; }

bool IsWideChar(char16_t character) {
  return character > kLastAscii && StringDisplayWidth({&character, 1}) >= 2 * kWidthUnitsPerCell;
}

bool HasConsoleGlyph(char16_t character) {
  if (character <= kLastAscii || IsWidthMark(character)) return true;
  return HasFont() && FetchGlyph(character).status == EFI_SUCCESS;
}

size_t StringCells(std::u16string_view text) {
  size_t cells = 0;
  while (!text.empty()) {
    const TextUnit unit = FirstUnit(text);
    cells += unit.cells;
    text.remove_prefix(unit.length);
  }
  return cells;
}

size_t FitStringToWidth(std::u16string_view text, size_t cells) {
  size_t length = 0;
  while (length < text.size()) {
    const TextUnit unit = FirstUnit(text.substr(length));
    if (unit.cells > cells) break;
    cells -= unit.cells;
    length += unit.length;
  }
  return length;
}

std::vector<std::u16string> WrapText(std::u16string_view text, size_t width) {
  std::vector<std::u16string> lines;
  std::u16string_view color;
  do {
    std::u16string_view paragraph = TakeParagraph(text);
    do {
      const std::u16string_view line = TakeLine(paragraph, width);
      lines.emplace_back(color).append(line);
      if (const std::u16string_view escape = ExtractColorEscape(line); !escape.empty()) {
        color = escape;
      }
    } while (!paragraph.empty());
  } while (!text.empty());
  return lines;
}

std::optional<ColorEscape> ParseColorEscape(std::u16string_view text) {
  if (text.size() <= kEscapeIntroLength || text[0] != kEscape || text[1] != u'[') {
    return std::nullopt;
  }
  ColorEscape escape;
  std::optional<uint8_t> number;
  size_t separators = 0;
  for (size_t i = kEscapeIntroLength; i < std::min(text.size(), kMaxEscapeLength); ++i) {
    if (IsDigit(text[i])) {
      number = static_cast<uint8_t>(number.value_or(0) * 10 + (text[i] - u'0'));
    } else if (text[i] == u';') {
      (separators++ == 0 ? escape.intensity : escape.foreground) = number;
      number.reset();
    } else if (text[i] == u'm') {
      escape.background = number;
      escape.end = i;
      return escape;
    }
  }
  return std::nullopt;
}

std::u16string_view ExtractColorEscape(std::u16string_view text) {
  for (size_t start = text.size(); start-- > 0;) {
    if (const std::optional<ColorEscape> escape = ParseColorEscape(text.substr(start))) {
      return text.substr(start, escape->end + 1);
    }
  }
  return {};
}
