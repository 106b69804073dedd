#include "toolkit/text/text_block.h"

#include <algorithm>
#include <optional>

#include "graphics/text.h"
#include "platform/text.h"

namespace {

constexpr size_t npos = std::u16string_view::npos;

// Strings carry the escape character itself, or spell it out.
constexpr std::u16string_view kEscapeOpenings[] = {u"\x1b[", u"\\x1b["};
constexpr size_t kMaxEscapeParameters = 8;
constexpr uint64_t kFirstColorCode = 30;
constexpr gfx::Color kEscapeColors[] = {
    0xFF000000, 0xFFFF0037, 0xFF178918, 0xFFFFF100, 0xFF5BEBE5, 0xFFF421CC, 0xFF08E0E0, 0xFF9E9E9E,
    0xFF101010, 0xFF1010FF, 0xFF10FF10, 0xFF10FFFF, 0xFFFF1010, 0xFFFF10F0, 0xFFFFFF10, 0xFFFFFFFF,
};

constexpr std::u16string_view kEllipsis = u"...";  // Not every font has the single character.

bool IsWhiteSpace(char32_t character) { return character > 0 && character <= u' '; }

// From "1;31;40m...": the number between the first two semicolons picks the colour.
std::optional<gfx::Color> EscapeColor(std::u16string_view parameters) {
  parameters = parameters.substr(0, std::min(parameters.find(u'm'), kMaxEscapeParameters));
  const size_t first = parameters.find(u';');
  const size_t second = first != npos ? parameters.find(u';', first + 1) : npos;
  if (second == npos) return std::nullopt;
  const uint64_t code = ParseUnsigned(parameters.substr(first + 1, second - first - 1)).value_or(0);
  const uint64_t index = code - kFirstColorCode;
  return kEscapeColors[index < std::size(kEscapeColors) ? index : 0];
}

}  // namespace

size_t FitTextChars(std::u16string_view text, const gfx::Paint& paint, int width) {
  std::u16string_view rest = text;
  for (int taken = 0; !rest.empty();) {
    taken += gfx::GlyphAdvance(gfx::TakeCharacter(rest), paint);
    if (taken >= width) break;
  }
  return text.size() - rest.size();
}

size_t BreakTextLine(std::u16string_view text, const gfx::Paint& paint, int width) {
  if (const size_t line_feed = text.find(u'\n'); line_feed != npos) {
    text = text.substr(0, line_feed + 1);
  }
  size_t word_start = 0;
  int taken = 0;
  for (std::u16string_view rest = text; !rest.empty();) {
    const size_t position = text.size() - rest.size();
    const char32_t character = gfx::TakeCharacter(rest);
    const size_t next = text.size() - rest.size();
    taken += gfx::GlyphAdvance(character, paint);
    if (IsWhiteSpace(character)) {
      word_start = next;  // White space may hang over the edge.
    } else if (taken > width) {
      if (word_start != 0) return word_start;
      return position != 0 ? position : next;
    }
  }
  return text.size();
}

CTextBlock::CTextBlock(std::u16string_view text, const gfx::Paint& paint, const Breaking& breaking)
    : text_(StripColorEscapes(text)), paint_(paint) {
  if (text_.size() != text.size()) FindColorChanges(text);
  for (char16_t& character : text_) {
    if (character == u'\t' || character == u'\r' || (character == u'\n' && !breaking.at_words)) {
      character = u' ';
    }
  }
  BreakLines(breaking);
}

std::u16string_view CTextBlock::Slice(size_t begin, size_t end) const {
  return std::u16string_view(text_).substr(begin, end - begin);
}

void CTextBlock::FindColorChanges(std::u16string_view marked_up) {
  for (size_t i = 0; i < marked_up.size(); ++i) {
    for (const std::u16string_view opening : kEscapeOpenings) {
      if (!marked_up.substr(i).starts_with(opening)) continue;
      if (const std::optional<gfx::Color> color =
              EscapeColor(marked_up.substr(i + opening.size()))) {
        color_changes_.push_back({StripColorEscapes(marked_up.substr(0, i)).size(), *color});
      }
    }
  }
}

void CTextBlock::BreakLines(const Breaking& breaking) {
  const auto line_length = breaking.at_words ? BreakTextLine : FitTextChars;
  for (size_t begin = 0; begin < text_.size() && lines_.size() < breaking.max_lines;) {
    if (breaking.ellipsis && lines_.size() + 1 == breaking.max_lines) {
      return AddShortenedLine(begin, breaking.width);
    }
    const size_t next = begin + line_length(Slice(begin, text_.size()), paint_, breaking.width);
    size_t end = next;
    if (next < text_.size() || text_.back() == u'\n') {
      while (end > begin && IsWhiteSpace(text_[end - 1])) --end;
    }
    lines_.push_back({begin, end, gfx::MeasureTextWidth(Slice(begin, end), paint_)});
    begin = next;
  }
}

// A text of which only the last character overhangs stays whole: the dots would cost it three.
void CTextBlock::AddShortenedLine(size_t begin, int width) {
  const auto cut_at = [&](size_t end) {
    while (end > begin && IsWhiteSpace(text_[end - 1])) --end;
    text_.resize(end);
  };
  cut_at(text_.size());
  std::u16string_view line = Slice(begin, std::min(text_.find(u'\n', begin), text_.size()));
  if (begin + FitTextChars(line, paint_, width) < text_.size()) {
    int room = width - gfx::MeasureTextWidth(kEllipsis, paint_);
    const size_t end = begin + line.size();
    size_t kept = begin;
    while (!line.empty() && (room -= gfx::GlyphAdvance(gfx::TakeCharacter(line), paint_)) >= 0) {
      kept = end - line.size();
    }
    cut_at(kept);
    text_ += kEllipsis;
  }
  lines_.push_back(
      {begin, text_.size(), gfx::MeasureTextWidth(Slice(begin, text_.size()), paint_)});
}

int CTextBlock::WidestLine() const {
  int widest = 0;
  for (const Line& line : lines_) widest = std::max(widest, line.width);
  return widest;
}

CTextBlock::CaretPlace CTextBlock::PlaceCaret(size_t position) const {
  if (lines_.empty()) return {};
  position = std::min(position, text_.size());
  if (position == text_.size() && text_.back() == u'\n') return {lines_.size(), 0};
  size_t line = lines_.size() - 1;
  while (lines_[line].begin > position) --line;
  return {line, gfx::MeasureTextWidth(Slice(lines_[line].begin, position), paint_)};
}

void CTextBlock::DrawLine(gfx::Canvas& canvas, const Line& line, gfx::Point origin,
                          gfx::Paint paint) const {
  size_t begin = line.begin;
  for (const ColorChange& change : color_changes_) {
    if (change.position >= line.end) break;
    if (change.position > begin) {
      const std::u16string_view run = Slice(begin, change.position);
      canvas.DrawText(run, origin, paint);
      origin.x += static_cast<float>(gfx::MeasureTextWidth(run, paint));
      begin = change.position;
    }
    paint.color = change.color;
  }
  canvas.DrawText(Slice(begin, line.end), origin, paint);
}
