// One piece of text in a view of its own, in the view's foreground colour. The text may hold colour
// sequences such as ESC [1;31;40m. The view's DrawShadow adds a drop shadow, and its fit flags make
// SetText size the view to the text. A text that is too long for the view ends in an ellipsis.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "graphics/color.h"
#include "graphics/paint.h"
#include "platform/uefi/base.h"
#include "toolkit/view/view.h"

class CTextBlock;

struct TextStyle {
  int font_size = 18;                // Pixels; 0 or less is 12.
  std::optional<EFI_GUID> font_key;  // In the table of UI fonts; none is the default font.
  Align h_align = Align::kStart;
  Align v_align = Align::kCenter;
  bool multiple_lines = true;
  bool break_at_words = true;  // Else at any character.
  int margin_x = 0;
  int margin_y = 0;
  int right_reserve = 0;  // Kept free at the right.
  int x_shift = 0;
  float line_spacing_factor = 1;  // A line is font size x factor + extra high.
  float line_spacing_extra = 4;
  int glow_radius = 0;  // In the view's blur style.
  int shadow_size = 4;
  gfx::Color shadow_color = gfx::kBlack;
  std::optional<size_t> caret;  // The number of characters before it.
};

class CTextLabel : public CElement {
 public:
  explicit CTextLabel(CView* parent) : CElement(parent) {}

  // Copies the text and sizes the view by its fit flags. With FitHeight the text breaks within the
  // label's width; with FitBoth and FitWidth the label becomes as wide as the longest line.
  void SetText(std::u16string_view text) { SetTextWithin(0, text); }
  // The same, but a fitted width is at most `room`, if that is positive.
  void SetTextWithin(int room, std::u16string_view text);
  const std::u16string& text() const { return text_; }

  const TextStyle& style() const { return style_; }
  // label->EditStyle().font_size = 20. The label repaints; its size follows at the next SetText.
  TextStyle& EditStyle();

  gfx::IRect GetPaintArea() const override;
  void Paint(gfx::Canvas& canvas) override;

 private:
  CTextBlock BreakText(int width, size_t max_lines) const;
  CTextBlock ShownText() const;
  int TextWidth() const;
  int FontSize() const;
  float LineHeight() const;
  int LineLeft(int line_width) const;
  float FirstLineTop(const CTextBlock& block) const;
  void PaintCaret(gfx::Canvas& canvas, const CTextBlock& block, float first_baseline) const;
  void FitViewToText(int room);

  std::u16string text_;
  TextStyle style_;
};
