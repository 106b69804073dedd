#include "toolkit/elements/text_label.h"

#include <algorithm>

#include "graphics/canvas.h"
#include "graphics/text.h"
#include "toolkit/text/fonts.h"
#include "toolkit/text/text_block.h"

namespace {

constexpr int kFallbackFontSize = 12;
constexpr int kDescenderRoom = 4;  // Added to a fitted height.
constexpr int kCaretHeight = 16;
// The shadow is blurred by, and lies away by, this much less than its size.
constexpr int kShadowSlack = 2;

}  // namespace

void CTextLabel::SetTextWithin(int room, std::u16string_view text) {
  if (text.empty() && text_.empty()) return;
  if (text != text_) {
    text_ = text;
    GetView()->Invalidate();
  }
  FitViewToText(room);
}

TextStyle& CTextLabel::EditStyle() {
  GetView()->Invalidate();
  return style_;
}

int CTextLabel::FontSize() const {
  return style_.font_size > 0 ? style_.font_size : kFallbackFontSize;
}

float CTextLabel::LineHeight() const {
  return static_cast<float>(FontSize()) * style_.line_spacing_factor + style_.line_spacing_extra;
}

int CTextLabel::TextWidth() const {
  return GetView()->GetWidth() - 2 * style_.margin_x - style_.right_reserve;
}

CTextBlock CTextLabel::BreakText(int width, size_t max_lines) const {
  const gfx::Paint paint = {
      .color = GetView()->GetForegroundColor(),
      .blur = {static_cast<float>(style_.glow_radius), GetView()->GetBlurStyle()},
      .typeface = FindUiTypeface(style_.font_key),
      .text_size = static_cast<float>(FontSize()),
  };
  // A label that has no width yet must not count a line for every character.
  return CTextBlock(text_, paint,
                    {.width = width > 0 ? width : CTextBlock::kUnlimitedWidth,
                     .max_lines = style_.multiple_lines ? max_lines : 1,
                     .ellipsis = !style_.caret,
                     .at_words = style_.break_at_words});
}

CTextBlock CTextLabel::ShownText() const {
  constexpr float kBlankShare = 0.25F;  // So much of the last line's height may be missing.
  const float lines =
      static_cast<float>(GetView()->GetHeight() - 2 * style_.margin_y) / LineHeight();
  return BreakText(TextWidth(), static_cast<size_t>(std::max(lines + kBlankShare, 1.0F)));
}

void CTextLabel::FitViewToText(int room) {
  CView* view = GetView();
  const bool fit_height = view->GetFitBoth() || view->GetFitHeight();
  const bool fit_width = view->GetFitBoth() || (view->GetFitWidth() && !fit_height);
  if (!fit_height && !fit_width) return;

  const CTextBlock block =
      BreakText(fit_width ? CTextBlock::kUnlimitedWidth : TextWidth(), SIZE_MAX);
  const int shadow_room = view->GetDrawShadow() ? 2 * style_.shadow_size : 0;
  if (fit_height) {
    const auto height = static_cast<int>(static_cast<float>(block.lines().size()) * LineHeight());
    view->SetHeight(height + 2 * style_.margin_y + kDescenderRoom + shadow_room);
  }
  if (fit_width) {
    const int width = block.WidestLine() + 2 * style_.margin_x + style_.right_reserve + shadow_room;
    view->SetWidth(room > 0 ? std::min(width, room) : width);
  }
}

int CTextLabel::LineLeft(int line_width) const {
  const int left = style_.margin_x + style_.x_shift;
  const int width = GetView()->GetWidth();
  switch (style_.h_align) {
    case Align::kCenter:
      return std::max(left, (width - line_width) / 2);
    case Align::kEnd:
      return std::max(left, width - line_width);
    default:
      return left;
  }
}

float CTextLabel::FirstLineTop(const CTextBlock& block) const {
  const auto lines = static_cast<float>(std::max<size_t>(block.lines().size(), 1));
  const float spare =
      static_cast<float>(GetView()->GetHeight() - 2 * style_.margin_y) - lines * LineHeight();
  const auto top = static_cast<float>(style_.margin_y);
  switch (style_.v_align) {
    case Align::kCenter:
      return top + spare / 2;
    case Align::kEnd:
      return top + spare;
    default:
      return top;
  }
}

// Labels are often much wider than their text, and only this part of them is cached and blended.
gfx::IRect CTextLabel::GetPaintArea() const {
  const gfx::IRect bounds = GetView()->GetBounds();
  if (style_.caret) return bounds;
  if (text_.empty()) return {};
  if (style_.glow_radius > 0 || GetView()->GetDrawShadow()) return bounds;
  const int widest = ShownText().WidestLine();
  const int left = LineLeft(widest);
  const int overhang = FontSize() / 2;  // A glyph may reach beyond its advance.
  return {left - overhang, bounds.top, left + widest + overhang, bounds.bottom};
}

void CTextLabel::Paint(gfx::Canvas& canvas) {
  const CTextBlock block = ShownText();
  const float ascent = gfx::GetFontMetrics(block.paint()).ascent;
  const float first_top = FirstLineTop(block);
  const auto for_each_line = [&](auto draw) {
    float top = first_top;
    for (const CTextBlock::Line& line : block.lines()) {
      draw(line, gfx::Point(LineLeft(line.width), top - ascent));
      top += LineHeight();
    }
  };

  if (GetView()->GetDrawShadow()) {
    const auto offset = static_cast<float>(style_.shadow_size - kShadowSlack);
    gfx::Paint shadow = block.paint();
    shadow.color = style_.shadow_color;
    shadow.blur = {offset, gfx::BlurStyle::kNormal};
    for_each_line([&](const CTextBlock::Line& line, gfx::Point origin) {
      canvas.DrawText(block.LineText(line), {origin.x + offset, origin.y + offset}, shadow);
    });
  }
  for_each_line([&](const CTextBlock::Line& line, gfx::Point origin) {
    block.DrawLine(canvas, line, origin, block.paint());
  });
  if (style_.caret) PaintCaret(canvas, block, first_top - ascent);
}

void CTextLabel::PaintCaret(gfx::Canvas& canvas, const CTextBlock& block,
                            float first_baseline) const {
  const CTextBlock::CaretPlace place = block.PlaceCaret(*style_.caret);
  const int line_width = place.line < block.lines().size() ? block.lines()[place.line].width : 0;
  const int x = LineLeft(line_width) + place.x;
  const auto baseline =
      static_cast<int>(first_baseline + static_cast<float>(place.line) * LineHeight());
  canvas.DrawRect({x, baseline - kCaretHeight, x + 1, baseline}, {.color = block.paint().color});
}
