// Breaking text into lines, and the label and tooltip that show it.

#include "graphics/text.h"

#include <gtest/gtest.h>

#include "tests/host/firmware/console.h"
#include "tests/host/toolkit/rig.h"
#include "toolkit/elements/text_label.h"
#include "toolkit/elements/tooltip.h"
#include "toolkit/screen.h"
#include "toolkit/text/fonts.h"
#include "toolkit/text/text_block.h"

namespace {

constexpr gfx::Paint kPaint = {.text_size = 18};

// Digits are all of one width.
int DigitsWide(int count) { return count * gfx::GlyphAdvance('0', kPaint); }

// Spaces at a break belong to no line, and a word wider than a line moves to a line of its own
// before it is cut. Without at_words, a digit that starts inside the width still counts: at three
// digits and one pixel the fourth stays, while at exactly two digits the third moves down. Dots
// appear only when visible text is left out, so a remaining space and newline bring none, and they
// appear even where they are too wide themselves. Escapes, real or spelled out with a backslash,
// drop out; an unfinished one stays as text.
TEST(TextBlock, BreaksLines) {
  const struct {
    std::u16string text;
    CTextBlock::Breaking breaking;
    std::string lines;
  } kCases[] = {
      {u"12\n\n34\n", {}, "12||34|"},
      {u"12 34   5678", {.width = DigitsWide(5)}, "12 34|5678|"},
      {u"1 2345678", {.width = DigitsWide(4)}, "1|2345|678|"},
      {u"123", {.width = 1}, "1|2|3|"},
      {u"12 3456", {.width = DigitsWide(4), .max_lines = 1}, "12|"},
      {u"123456", {.width = DigitsWide(3) + 1, .max_lines = 1, .at_words = false}, "1234|"},
      {u"12 3456789", {.width = DigitsWide(6), .max_lines = 1, .ellipsis = true}, "12 34...|"},
      {u"1234 5678 9012",
       {.width = DigitsWide(5), .max_lines = 2, .ellipsis = true},
       "1234|567...|"},
      {u"12\n34", {.max_lines = 1, .ellipsis = true}, "12...|"},
      {u"1234 \n", {.width = DigitsWide(3) + 1, .max_lines = 1, .ellipsis = true}, "1234|"},
      {u"123", {.width = 1, .max_lines = 1, .ellipsis = true}, "...|"},
      {u"12345", {.width = DigitsWide(2), .at_words = false}, "12|34|5|"},
      {u"1\t2\x1b[1;31;40m3\\x1b[0m4\x1b[", {}, "1 234\x1b[|"},
  };
  for (const auto& test : kCases) {
    const CTextBlock block(test.text, kPaint, test.breaking);
    std::string lines;
    for (const CTextBlock::Line& line : block.lines()) {
      // The bar closes a line instead of separating two, so an empty line shows as "||" and a
      // final newline adds nothing.
      lines += sim::ToUtf8(block.LineText(line)) + "|";
    }
    EXPECT_EQ(lines, test.lines);
  }
}

TEST(TextBlock, ACaretAfterABreakStandsOnTheNextLine) {
  const CTextBlock block(u"123 45\n", kPaint, {.width = DigitsWide(4)});
  const auto place = [&](size_t position) {
    return std::pair(block.PlaceCaret(position).line, block.PlaceCaret(position).x);
  };
  EXPECT_EQ(place(3), std::pair(size_t{0}, DigitsWide(3)));
  EXPECT_EQ(place(4), std::pair(size_t{1}, 0));
  // A position past the end counts as the end. That is after the newline, so the caret stands one
  // line below "45".
  EXPECT_EQ(place(99), std::pair(size_t{2}, 0));
}

class Label : public testing::Test {
 protected:
  static constexpr uint32_t kBackground = 0x000080;

  void SetUp() override {
    rig.page_layer()->SetBackgroundColor(gfx::kBlack | kBackground);
    view->SetForegroundColor(gfx::kWhite);
    view->SetSize(300, 120);
  }

  // The bounds of the pixels that `is_ink` accepts.
  gfx::IRect Ink(const std::function<bool(uint32_t)>& is_ink = [](uint32_t pixel) {
    return pixel != kBackground;
  }) {
    // Text and style may have changed just before the call; without this the scan would read the
    // old picture.
    rig.Settle();
    gfx::IRect ink;
    // The scan is larger than the view of 300 by 120, so ink that leaves the view is counted too.
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 400; ++x) {
        if (is_ink(rig.PixelAt(x, y))) ink = ink.Join(gfx::IRect::FromXywh(x, y, 1, 1));
      }
    }
    return ink;
  }

  ToolkitRig rig;
  // Must stay below `rig`: members are initialised in this order, and the page layer is there only
  // once the rig has started the toolkit.
  CTextLabel* label = rig.page_layer()->Add<CTextLabel>();
  CView* view = label->GetView();
};

TEST_F(Label, AlignsEachLine) {
  label->SetText(u"HHHHHH\nHHHHHH");
  label->EditStyle().h_align = Align::kCenter;
  const gfx::IRect centered = Ink();
  // Equal gaps on both sides make left and right add up to the width: ink from 100 to 200 gives
  // 300. The tolerance allows for the space around the glyphs.
  EXPECT_NEAR(centered.left + centered.right, 300, 3);
  EXPECT_NEAR(centered.top + centered.bottom, 120, 4);

  label->EditStyle().h_align = label->EditStyle().v_align = Align::kEnd;
  const gfx::IRect at_end = Ink();
  EXPECT_NEAR(at_end.right, 300, 3);
  EXPECT_NEAR(at_end.bottom, 120, 7);
  EXPECT_EQ(at_end.width(), centered.width());

  label->SetText(u"");
  EXPECT_TRUE(Ink().empty());
  label->EditStyle().h_align = Align::kStart;
  // With no text left, the caret is the only ink to measure: one pixel wide and 16 high.
  label->EditStyle().caret = 0;
  EXPECT_EQ(std::pair(Ink().width(), Ink().height()), std::pair(1, 16));
}

TEST_F(Label, ShowsOnlyTheLinesThatItHasRoomFor) {
  view->SetSize(100, 24);
  label->SetText(u"HHHH...");
  const gfx::IRect one_line = Ink();
  label->SetText(u"HHHH\nHHHHHH");
  // Of the two lines only the first fits into 24 pixels and ends in dots, so its ink has the
  // bounds of the same text written out.
  EXPECT_EQ(Ink(), one_line);
}

TEST_F(Label, EscapesWithTwoSemicolonsColourWhatFollows) {
  label->EditStyle().font_size = 40;
  const auto ink_of = [&](uint32_t color) {
    // An exact match leaves out blended pixels at the edges of glyphs, hence the large font and
    // the loose limits below.
    return Ink([&](uint32_t pixel) { return pixel == color; });
  };
  label->SetText(u"H\x1b[31mH\x1b[0;31mH\x1b[1;31;40mH\nH\\x1b[1;99;40mH");
  const gfx::IRect white = ink_of(0xFFFFFF);
  const gfx::IRect red = ink_of(0xFF0037);
  EXPECT_GT(white.width(), 70);
  EXPECT_GT(red.right, white.right);
  // The second line has no escape before its first H, so red this far down shows that a colour
  // outlasts the newline.
  EXPECT_GT(red.bottom, white.bottom + 30);
  EXPECT_FALSE(ink_of(0x000000).empty());
}

TEST_F(Label, FitsItsViewToTheText) {
  const int width =
      gfx::MeasureTextWidth(u"Some words", {.typeface = FindUiTypeface(), .text_size = 18});
  label->EditStyle().margin_x = 5;
  view->SetFitWidth(true);
  label->SetText(u"Some words");
  EXPECT_EQ(view->GetBounds(), (gfx::IRect{0, 0, width + 10, 120}));
  view->SetFitHeight(true);
  label->SetText(u"Some words Some words");
  // The width stays that of the first text, so the doubled text wraps into two lines: 2 * 22 + 4 =
  // 48.
  EXPECT_EQ(view->GetBounds(), (gfx::IRect{0, 0, width + 10, 2 * 22 + 4}));
  view->SetFitBoth(true);
  // The fit must replace this width by that of the longest line, not break the text at one pixel.
  view->SetWidth(1);
  label->SetText(u"Some\nSome words\nwords");
  EXPECT_EQ(view->GetBounds(), (gfx::IRect{0, 0, width + 10, 3 * 22 + 4}));
}

TEST_F(Label, TheTooltipGrowsWithItsText) {
  CTooltip* tooltip = GetScreenElement()->tooltip();
  tooltip->GetView()->SetSize(115, 25);
  tooltip->GetView()->SetVisible(true);
  tooltip->SetText(u"Select your preferred language");
  // The text wraps at 115 pixels, and the height grows from 25 to 42 for its two lines.
  EXPECT_EQ(Ink(), (gfx::IRect{0, 0, 115, 2 * 16 + 4 + 6}));
  // Behind the page layer, the tooltip is covered by the page's background; the fixture's own
  // label is empty and adds no ink.
  tooltip->GetView()->SendToBack();
  EXPECT_TRUE(Ink().empty());
}

}  // namespace
