/*
 * Draws small scenes into bitmaps and checks the pixels that come out. Draw gives each scene a
 * fresh bitmap, and the helpers reduce the result to a text picture, a covered area or the bounds
 * of its ink, while Same demands equal pixels. Expected values come from geometry or from a second
 * way of drawing the same scene, so no reference images are needed.
 */
#include "graphics/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>

#include "graphics/raster/spans.h"
#include "graphics/text.h"

namespace gfx {
namespace {

using Drawing = std::function<void(Canvas&)>;

Bitmap Draw(int width, int height, const Drawing& drawing) {
  Bitmap bitmap = Bitmap::Create(width, height);
  Canvas canvas(bitmap);
  drawing(canvas);
  return bitmap;
}

// Rows parted by '/': '#' is opaque, '.' is clear and '+' is anything between.
std::string Picture(const Bitmap& bitmap) {
  std::string text;
  for (int y = 0; y < bitmap.height(); ++y) {
    if (y > 0) text += '/';
    for (int x = 0; x < bitmap.width(); ++x) {
      const uint32_t alpha = AlphaOf(bitmap.at(x, y));
      text += alpha == 0 ? '.' : alpha == kOpaque ? '#' : '+';
    }
  }
  return text;
}

// Sums coverage in pixels, so a half covered pixel adds about 0.5. The sum equals the geometric
// area only for shapes drawn in an opaque color.
double Area(const Bitmap& bitmap) {
  double area = 0;
  for (const Pixel pixel : bitmap.pixels()) area += AlphaOf(pixel) / 255.0;
  return area;
}

IRect InkBounds(const Bitmap& bitmap) {
  // Starts as an empty rectangle, which Join has to ignore, or the origin would always be
  // included. Right and bottom lie one past the last inked pixel.
  IRect ink;
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      if (bitmap.at(x, y) != 0) ink = ink.Join(IRect::FromXywh(x, y, 1, 1));
    }
  }
  return ink;
}

// Runs of clear, opaque and translucent pixels, of all lengths.
Bitmap Noise(int width, int height, unsigned seed) {
  // The generator's sequence is fixed by the standard, so the same size and seed give the same
  // bitmap each time. Tests rely on this to make a second copy.
  std::mt19937 random(seed);
  Bitmap bitmap = Bitmap::Create(width, height);
  uint32_t kind = 0;
  for (Pixel& pixel : bitmap.pixels()) {
    // The kind is drawn anew for about one pixel in six and may stay the same, so runs last about
    // nine pixels on average.
    if (random() % 6 == 0) kind = random() % 3;
    // The OR with kBlack forces full alpha for kind 1. Premultiplying keeps each color channel
    // from exceeding alpha, as blending expects.
    pixel = kind == 0 ? 0 : Premultiply(kind == 1 ? random() | kBlack : random());
  }
  return bitmap;
}

// Compares only the pixel sequence, not width and height, so both bitmaps must be of the same
// shape.
bool Same(const Bitmap& a, const Bitmap& b) { return std::ranges::equal(a.pixels(), b.pixels()); }

TEST(Bitmap, IsEmptyForUnusableSizesAndDrawingWithItIsHarmless) {
  // The product of -4 and -4 is positive, and 65536 times 65536 wraps to 0 in 32 bits, so checking
  // the product alone would let these sizes through.
  for (const auto& [width, height] : {std::pair{0, 5}, {5, -1}, {-4, -4}, {1 << 16, 1 << 16}}) {
    Bitmap bitmap = Bitmap::Create(width, height);
    EXPECT_FALSE(bitmap);
    Canvas(bitmap).DrawRect({0, 0, 9, 9}, {});
    EXPECT_EQ(Area(Draw(4, 4, [&](Canvas& c) { c.DrawBitmap(bitmap, {0, 0, 4, 4}); })), 0);
  }
  const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The first byte of a pixel is its lowest. Eight bytes hold two pixels, so the third one in the
  // next line has no data and reads as 0.
  EXPECT_EQ(Bitmap::FromBytes(1, 1, bytes).at(0, 0), 0x04030201U);
  EXPECT_EQ(Bitmap::FromBytes(3, 1, bytes).at(2, 0), 0U);
}

TEST(Canvas, BlendsSourceOverDestinationAtEveryAlphaAndAlignment) {
  // The source is narrower than the target, so even at offset 4 it ends at column 65 and leaves
  // pixels on the right that must not change.
  const Bitmap source = Noise(61, 9, 1);
  const Bitmap before = Noise(70, 9, 2);
  for (const uint8_t alpha : {255, 200, 1, 0}) {
    for (int left = 0; left < 5; ++left) {
      Bitmap after = Noise(70, 9, 2);
      Canvas(after).DrawBitmap(source, left, 0, {.alpha = alpha});
      for (int i = 0; i < 70 * 9; ++i) {
        const int x = i % 70, y = i / 70;
        const Pixel top = source.bounds().Contains(x - left, y) ? source.at(x - left, y) : 0;
        // The share of the old pixel that remains. A source alpha of 128 drawn at alpha 200 gives
        // 1 - 0.502 * 0.784, about 0.61. The source's colors are already premultiplied, so below
        // they are scaled by the drawing alpha alone.
        const double rest = 1 - AlphaOf(top) / 255.0 * alpha / 255.0;
        for (const auto channel : {AlphaOf, RedOf, GreenOf, BlueOf}) {
          ASSERT_NEAR(channel(after.at(x, y)),
                      channel(top) * alpha / 255.0 + channel(before.at(x, y)) * rest,
                      alpha == 255 ? 0.5 : 1.5);
        }
      }
    }
  }
}

TEST(Canvas, TheLoopsForEmulatorsGiveTheSamePixels) {
  const auto scene = [](bool vectors) {
    // Set before the first drawing, so that preparing the flat bitmap also goes through the chosen
    // loops.
    use_vector_loops = vectors;
    Bitmap flat = Noise(70, 9, 4);
    Canvas(flat).DrawRect({3, 0, 60, 5}, {.color = 0xFF102030});
    return Draw(70, 9, [&](Canvas& c) {
      c.DrawBitmap(flat, 1, 0);
      c.DrawBitmap(Noise(61, 9, 5), 2, 0);
      c.DrawBitmap(flat, 3, 2, {.alpha = 77});
      c.DrawRect({1, 1, 68, 8}, {.color = 0x801CECFE});
      // Changes the bitmap between two draws, so the last one has an opaque source. At (5, 8) only
      // its first 65 pixels of one row fall on the canvas.
      flat.MakeOpaque();
      c.DrawBitmap(flat, 5, 8);
    });
  };
  EXPECT_TRUE(Same(scene(true), scene(false)));
}

TEST(Canvas, ShapesCoverThePixelsThatTheirCoordinatesName) {
  const Paint stroke{.style = Style::kStroke, .stroke_width = 2};
  // Drawn two pixels wide, this covers rows 0 and 1 and columns 3 and 4. The outer corner pixel at
  // (4, 0) is filled too, so the join is square.
  const Point corner[] = {{0, 1}, {4, 1}, {4, 4}};
  const struct {
    const char* picture;
    Drawing drawing;
  } cases[] = {
      {"...../.###./.###./.....",
       [](Canvas& c) {
         c.DrawRect({1, 1, 4, 3}, {});
       }},
      {"+##+./...../...../.....",
       [](Canvas& c) {
         // The sides cut pixels 0 and 3 in half, which gives the two '+'.
         c.DrawRect({0.5, 0, 3.5, 1}, {});
       }},
      {"##.../##.../...../.....",
       [](Canvas& c) {
         // The far corner must be clipped before it is turned into integer pixels, as -1e9 is far
         // outside the canvas.
         c.DrawRect({-1e9, -1e9, 2, 2}, {});
       }},
      {"#####/#####/##.../##...",
       [&](Canvas& c) {
         // The stroke lies half on each side of the edge, so the edges at 1 cover pixels 0 and 1.
         c.DrawRect({1, 1, 9, 9}, stroke);
       }},
      {"####./#..#./####./.....",
       [](Canvas& c) {
         // Without a width the outline is one pixel wide and includes the pixels at the right and
         // bottom coordinates, so it is 4 by 3 pixels.
         c.DrawRect({0, 0, 3, 2}, {.style = Style::kStroke});
       }},
      {"+###+/#####/#####/+###+",
       [](Canvas& c) {
         c.DrawRoundRect({0, 0, 5, 4}, 1, {});
       }},
      {"...../...../...../####.",
       [](Canvas& c) {
         // A line without a width leaves out its end pixel: x runs from 0 to 3.
         c.DrawLine({0, 3}, {4, 3}, {});
       }},
      {"....#/....#/....#/.....",
       [](Canvas& c) {
         c.DrawLine({4, 0}, {4, 3}, {});
       }},
      {"#####/#####/...../.....",
       [&](Canvas& c) {
         c.DrawLine({0, 1}, {5, 1}, stroke);
       }},
      {"...../...../...../.....",
       [&](Canvas& c) {
         c.DrawLine({2, 2}, {2, 2}, stroke);
       }},
      {"#####/#####/...##/...##", [&](Canvas& c) { c.DrawPolyline(corner, stroke); }},
      {"#..../.#.../..#../...#.",
       [](Canvas& c) {
         c.DrawLine({-1, -1}, {5, 5}, {.anti_alias = false});
       }},
      {"...#./...#./...#./.....",
       [](Canvas& c) {
         // A quarter turn about (2, 2) takes (x, y) to (4 - y, x), so the flat bar becomes column
         // 3, rows 0 to 2.
         c.Rotate(90, {2, 2});
         c.DrawRect({0, 0, 3, 1}, {});
       }},
      {"...../..##./..##./..##.",
       [](Canvas& c) {
         c.Translate({2, 1});
         // Scaling after the translation leaves the offset unscaled: the unit square lands at x 2
         // to 4 and y 1 to 4.
         c.Scale(2, 3);
         c.DrawRect({0, 0, 1, 1}, {});
       }},
  };
  for (const auto& [picture, drawing] : cases) EXPECT_EQ(Picture(Draw(5, 4, drawing)), picture);
}

TEST(Canvas, CurvesAndTurnedShapesHaveTheirTrueArea) {
  const Rect box(10, 10, 50, 50);
  // Radius 99 is limited to half the side, 20, which makes the box a circle of area 400 pi.
  EXPECT_NEAR(Area(Draw(60, 60, [&](Canvas& c) { c.DrawRoundRect(box, 99, {}); })),
              std::numbers::pi * 400, 8);
  const Paint ring{.style = Style::kStroke, .stroke_width = 2};
  // The ring reaches from radius 19 to 21, so its area is (441 - 361) pi, or 80 pi.
  EXPECT_NEAR(Area(Draw(60, 60, [&](Canvas& c) { c.DrawRoundRect(box, 20, ring); })),
              std::numbers::pi * 80, 3);
  for (const float degrees : {-400.F, -30.F, 6.F, 45.F, 133.F, 300.F}) {
    // The point lies 100 to the right of the center. At 45 degrees it moves to about (71.7, 72.7),
    // down the screen, since y grows downward.
    const Point turned = Matrix::Rotation(degrees, {1, 2}).Map({101, 2});
    EXPECT_NEAR(turned.x, 1 + 100 * std::cos(degrees * std::numbers::pi / 180), 1e-3);
    EXPECT_NEAR(turned.y, 2 + 100 * std::sin(degrees * std::numbers::pi / 180), 1e-3);
  }
}

TEST(Canvas, ClipsNestAndAreUndoneByRestore) {
  const Point triangle[] = {{0, 0}, {4, 0}, {0, 4}};
  const Point lower_half[] = {{0, 2}, {9, 2}, {9, 9}, {0, 9}};
  Bitmap bitmap = Bitmap::Create(5, 4);
  Canvas canvas(bitmap);
  const auto fill = [&] {
    // Wipes the whole bitmap whatever the clip, so each picture shows the present clip and nothing
    // left from the one before.
    bitmap.Clear();
    canvas.DrawColor(kWhite);
    return Picture(bitmap);
  };
  canvas.Save();
  canvas.ClipPath(triangle);
  {
    // Its destructor at the closing brace drops both inner clips, which is why the next picture
    // shows the plain triangle again.
    ScopedSave inner(canvas);
    canvas.ClipPath(lower_half);
    EXPECT_EQ(fill(), "...../...../#+.../+....");
    canvas.ClipRect({1, 0, 9, 9});
    EXPECT_EQ(fill(), "...../...../.+.../.....");
  }
  EXPECT_EQ(fill(), "###+./##+../#+.../+....");
  canvas.Restore();
  EXPECT_EQ(fill(), "#####/#####/#####/#####");
}

TEST(Canvas, BitmapsAreScaledTurnedAndFiltered) {
  Bitmap pair = Bitmap::Create(2, 1);
  pair.row(0)[0] = kBlack;
  pair.row(0)[1] = kWhite;

  const Bitmap scaled = Draw(9, 2, [&](Canvas& c) { c.DrawBitmap(pair, {0, 0, 8, 2}); });
  EXPECT_EQ(Picture(scaled), "########./########.");
  EXPECT_EQ(scaled.at(1, 1), kBlack);
  // The center of pixel 3 maps to 3.5 / 4 - 0.5 = 0.375 of the way from black to white, and 0.375
  // * 255 is about 96.
  EXPECT_NEAR(RedOf(scaled.at(3, 1)), 96, 1);
  EXPECT_EQ(scaled.at(6, 1), kWhite);
  // Nothing outside the source rectangle bleeds in.
  EXPECT_EQ(Draw(4, 1,
                 [&](Canvas& c) {
                   c.DrawBitmap(pair, {1, 0, 2, 1}, {0, 0, 4, 1});
                 })
                .at(0, 0),
            kWhite);

  const Bitmap turned = Draw(2, 2, [&](Canvas& c) {
    c.Rotate(90, {1, 1});
    c.DrawBitmap(pair, 0, 0);
  });
  EXPECT_EQ(Picture(turned), ".#/.#");
  EXPECT_EQ(turned.at(1, 1), kWhite);

  pair.Clear(0x80FF0000);
  // Each row of five makes one channel: green is a constant 64, blue is twice red and is held at
  // 255, and alpha is kept. The matrix applies to colors before premultiplying, so green comes out
  // as 0x40 in the unmultiplied color.
  const ColorMatrix red_to_blue = {0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  EXPECT_EQ(Draw(2, 1, [&](Canvas& c) { c.DrawBitmap(pair, 0, 0, {.color_matrix = &red_to_blue}); })
                .at(1, 0),
            Premultiply(0x800040FF));
}

TEST(Canvas, BlurSpreadsAShapeAndTheOuterStyleLeavesItsInsideClear) {
  const auto blurred = [](BlurStyle style) {
    return Draw(40, 40, [=](Canvas& c) { c.DrawRect({10, 10, 30, 30}, {.blur = {4, style}}); });
  };
  const Bitmap normal = blurred(BlurStyle::kNormal);
  const Bitmap outer = blurred(BlurStyle::kOuter);
  // Blurring moves coverage outward without losing any, so the area stays 20 * 20.
  EXPECT_NEAR(Area(normal), 400, 2);
  EXPECT_EQ(InkBounds(normal), (IRect{4, 4, 36, 36}));
  EXPECT_EQ(normal.at(20, 20), kBlack);
  EXPECT_EQ(outer.at(10, 20), kTransparent);
  EXPECT_EQ(outer.at(9, 20), normal.at(9, 20));
  // The pixel just left of the shape must match the one just below it, so the blur is equal in
  // both directions.
  EXPECT_EQ(outer.at(9, 20), outer.at(20, 30));
}

TEST(Canvas, RadialGradientRunsFromCenterToRim) {
  const Paint paint{.stroke_width = 1,
                    .gradient = RadialGradient{{100, 0.5}, 100, kWhite, 0x00FFFFFF}};
  const Bitmap bar = Draw(300, 1, [&](Canvas& c) { c.DrawLine({0, 0.5}, {300, 0.5}, paint); });
  for (int x = 0; x < 300; ++x) {
    // Pixel centers lie at x + 0.5, so the distance from the gradient's center is x - 99.5. At x =
    // 49 this gives 255 - 2.55 * 50.5, about 126; beyond the rim alpha stays 0.
    EXPECT_NEAR(AlphaOf(bar.at(x, 0)), std::max(0.0, 255 - 2.55 * std::abs(x - 99.5)), 2) << x;
  }
}

// The renderer composes the screen one dirty rectangle at a time, so seams would show.
TEST(Canvas, APictureDoesNotDependOnThePiecesInWhichItIsDrawn) {
  const Bitmap noise = Noise(23, 17, 3);
  const Point zigzag[] = {{3, 60}, {20, 5}, {41, 47}, {77, 12}};
  const Drawing scene = [&](Canvas& c) {
    c.DrawRoundRect({5.3, 6, 70, 50}, 9, {.color = 0x80102030, .blur = {3}});
    c.DrawBitmap(noise, {7, 3, 66, 41});
    c.DrawText(u"Vorn", {4, 40}, {.color = 0xC0FF8000, .blur = {1}, .text_size = 28});
    c.Rotate(23, {40, 32});
    c.ClipRect({8, 8, 70, 55});
    c.DrawBitmap(noise, 30, 20, {.alpha = 180});
    c.DrawPolyline(zigzag, {.stroke_width = 5, .gradient = RadialGradient{{30, 30}, 50}});
    c.DrawText("900", {20, 30}, {.color = kWhite});
  };
  const Bitmap tiled = Draw(80, 64, [&](Canvas& c) {
    // Tiles of 13 by 11 do not divide 80 by 64 evenly, so the last column and row are cut off by
    // the canvas edge.
    for (int y = 0; y < 64; y += 11) {
      for (int x = 0; x < 80; x += 13) {
        // The scene rotates and clips the canvas itself, so without a save for each tile the next
        // one would start from a turned and shrunken state.
        ScopedSave save(c);
        c.ClipRect(IRect::FromXywh(x, y, 13, 11));
        scene(c);
      }
    }
  });
  EXPECT_TRUE(Same(tiled, Draw(80, 64, scene)));
}

TEST(Text, IsTheSameWhetherDrawnWholeOrByCharacterOrAfterAPurge) {
  const Paint paint{.color = kWhite, .text_size = 14};
  constexpr std::u16string_view kText = u"Wärme: 41°C";
  const Bitmap whole = Draw(120, 20, [&](Canvas& c) { c.DrawText(kText, {2, 15}, paint); });
  // Empties the cache so that the second drawing has to make its glyphs again.
  PurgeGlyphCache();
  int x = 2;
  const Bitmap pieces = Draw(120, 20, [&](Canvas& c) {
    for (const char16_t& character : kText) {
      c.DrawText({&character, 1}, {x, 15}, paint);
      // Advances are whole pixels, so their sum has to equal the measured width exactly.
      x += GlyphAdvance(character, paint);
    }
  });
  EXPECT_TRUE(Same(whole, pieces));
  EXPECT_EQ(x - 2, MeasureTextWidth(kText, paint));
  EXPECT_NEAR(InkBounds(whole).right, x, 1);
  EXPECT_TRUE(Same(whole, Draw(120, 20, [&](Canvas& c) {
                     // The same text with one byte per character. The C is written as an escape
                     // because a plain C after \xB0 would be read as a further hex digit.
                     c.DrawText("W\xE4rme: 41\xB0\x43", {2, 15}, paint);
                   })));
}

TEST(Text, StandsOnItsBaselineAndTurnsWithTheCanvas) {
  const Paint paint{.text_size = 20};
  const IRect upright = InkBounds(Draw(60, 60, [&](Canvas& c) {
    c.DrawText("HI", {30, 30}, paint);
  }));
  EXPECT_EQ(upright.bottom, 30);
  // The ascent is negative, measured upward from the baseline.
  EXPECT_GT(upright.top, 30 + GetFontMetrics(paint).ascent);
  EXPECT_NEAR(upright.height(), 15, 1);
  const IRect turned = InkBounds(Draw(60, 60, [&](Canvas& c) {
    c.Rotate(90, {30, 30});
    c.DrawText("HI", {30, 30}, paint);
  }));
  // The turn about (30, 30) takes (x, y) to (60 - y, x), so the old height now extends right from
  // 30 and the old left and right become top and bottom.
  EXPECT_EQ(turned, (IRect{30, upright.left, 30 + upright.height(), upright.right}));
}

TEST(Text, CopesWithOddCharactersSizesAndFontFiles) {
  const int box = GlyphAdvance(U'\U0001F600', {});
  EXPECT_GT(box, 0);
  EXPECT_EQ(MeasureTextWidth(u"\U0001F600", {}), box);
  // The two surrogates are in the wrong order, so they form no pair and each counts as a box of
  // its own.
  EXPECT_EQ(MeasureTextWidth(u"\xDE00\xD83D", {}), 2 * box);
  EXPECT_EQ(MeasureTextWidth(u"\r\n\x1B", {}), 0);
  for (const float size : {0.F, -3.F, 1e9F})
    EXPECT_EQ(MeasureTextWidth(u"a", {.text_size = size}), 0);

  EXPECT_EQ(Typeface::FromMemory({}), nullptr);
  EXPECT_EQ(Typeface::FromMemory(BuiltInFont().first(100)), nullptr);
  std::unique_ptr<Typeface> loaded = Typeface::FromMemory(BuiltInFont());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(MeasureTextWidth(u"Boot", {.typeface = loaded.get()}), MeasureTextWidth(u"Boot", {}));
  // The typeface goes before the purge, so clearing the cache has to work with glyphs whose
  // typeface no longer exists.
  loaded.reset();
  PurgeGlyphCache();
}

}  // namespace
}  // namespace gfx
