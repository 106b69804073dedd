#include "core/screen/text_screen.h"

#include <gmock/gmock.h>

#include "core/number_text.h"
#include "core/screen/text_drawing.h"
#include "core/screen/text_layout.h"
#include "platform/firmware.h"
#include "tests/host/firmware/console.h"
#include "tests/host/firmware/hii.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

std::vector<std::u16string> sent;

class TextScreen : public testing::Test {
 protected:
  void SetUp() override {
    sim::InstallHii();
    sim::InstallTextConsole();
    static const auto output = gST->ConOut->OutputString;
    gST->ConOut->OutputString = [](auto* console, const char16_t* text) {
      sent.push_back(text);
      return output(console, text);
    };
    ClearTextScreen();
  }

  // What the flush sent.
  static std::vector<std::u16string> Flush() {
    sent.clear();
    MarkAllRowsDirty();
    FlushScreen();
    return sent;
  }
};

TEST_F(TextScreen, SendsOnlyWhatChanged) {
  DrawBox({10, 5, 30, 6}, 0x1F);
  ResetScreenBuffer();
  EXPECT_THAT(Flush(), IsEmpty());

  DrawStringAt(50, 3, u"x", kKeepAttribute);
  EXPECT_THAT(Flush(), ElementsAre(u"x"));
  EXPECT_EQ(sim::console().At(50, 3).character, u'x');
  EXPECT_THAT(Flush(), IsEmpty());

  ClearConsole();
  EXPECT_THAT(Flush(), ElementsAre(u"x"));
}

TEST_F(TextScreen, SendsAWideCharacterOnceForItsTwoCells) {
  DrawStringAt(20, 0, u"設定\xFFF1!", 0x1F);
  EXPECT_THAT(Flush(), ElementsAre(u"設定!"));
  FillRect({23, 0, 2, 1}, 0x1F);
  EXPECT_THAT(Flush(), ElementsAre(u"設   "));
}

TEST_F(TextScreen, DrawsBoxesAlignedTextAndColours) {
  DrawBox({1, 0, 6, 3}, 0x1F, {.shadow = true});
  DrawAlignedString(2, 6, 1, TextAlignment::kCenter, u"ab", kKeepAttribute);
  DrawAlignedString(0, 6, 4, TextAlignment::kRight, u"a\x1b[1;33;44mb", 0x07);
  DrawAlignedString(0, 3, 5, TextAlignment::kCenter, u"too long", 0x07);
  Flush();
  EXPECT_THAT(sim::console().Text(), StartsWith(" ┌────┐\n │ ab │\n └────┘\n\n    ab\ntoo\n"));
  EXPECT_EQ(sim::console().At(3, 1).attribute, 0x1F);
  EXPECT_EQ(sim::console().At(8, 3).attribute, 0x00);
  EXPECT_EQ(sim::console().At(5, 4).attribute, 0x1E);
}

TEST_F(TextScreen, DropsWhatFallsOutsideAndNeverScrolls) {
  DrawStringAt(0, 0, u"top", 0x07);
  for (const size_t far : {size_t{99}, size_t{4000}, SIZE_MAX - 1}) {
    DrawStringAt(far, 30, std::u16string(5000, u'x'), 0x07);
    DrawBox({far, 29, SIZE_MAX, SIZE_MAX}, 0x1F);
    DrawBox({50, far, SIZE_MAX, SIZE_MAX}, 0x1F);
    DrawWrappedText({50, far, 1, SIZE_MAX}, u"abc", 0x07);
  }
  PutCharAt(u'x', kScreenCells);
  Flush();
  EXPECT_THAT(sim::console().Text(), StartsWith("top\n\n"));
}

TEST_F(TextScreen, RestoresASavedScreenWhateverTheConsoleShows) {
  DrawStringAt(0, 0, u"kept", 0x07);
  Flush();
  std::unique_ptr<SCREEN_BUFFER> saved = SaveScreenBuffer();
  gST->ConOut->ClearScreen(gST->ConOut);
  RestoreScreenBuffer(std::move(saved));
  EXPECT_THAT(sim::console().Text(), StartsWith("kept\n"));
}

TEST_F(TextScreen, NeverTakesAGeometryLargerThanTheBuffer) {
  sim::console().modes = {{80, 25}, {240, 56}};
  AdoptConsoleGeometry();
  EXPECT_EQ(ScreenGeometry, (TextGeometry{100, 31}));
  SelectTextModeForGeometry();
  EXPECT_EQ(ScreenGeometry, kFallbackGeometry);
}

TEST_F(TextScreen, WrapsText) {
  const struct {
    std::u16string text;
    size_t width;
    std::vector<std::u16string> lines;
  } cases[] = {
      {u"one two", 5, {u"one", u"two"}},
      {u"one two six", 7, {u"one two", u"six"}},
      {u"abcdefg", 3, {u"abc", u"def", u"g"}},
      {u"a\r\nb\rc\n\nd", 9, {u"a", u"b", u"c", u"", u"d"}},
      {u"ab", 0, {u"a", u"b"}},
      {u"設定", 1, {u"設", u"定"}},
      {u"a設定", 4, {u"a設", u"定"}},
      {u"\x1b[1;33;44mone two", 3, {u"\x1b[1;33;44mone", u"\x1b[1;33;44mtwo"}},
      {u"", 5, {u""}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapText(c.text, c.width), c.lines) << sim::ToUtf8(c.text);
}

TEST(NumberText, ParsingStopsAtTheFirstCharacterThatIsNoDigit) {
  EXPECT_EQ(ParseNumber(u"12a", NumberBase::kDecimal), 12u);
  EXPECT_EQ(ParseNumber(u"1Fg", NumberBase::kHexadecimal), 31u);
  EXPECT_EQ(static_cast<int64_t>(ParseNumber(u"-12", NumberBase::kSignedDecimal)), -12);
}

}  // namespace
