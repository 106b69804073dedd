// Times the 2D kit's whole-screen operations against pixman's, in one run, and fails if one of them
// takes more than 1.25 times as long or gives other pixels.

#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>

#include "graphics/canvas.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kRounds = 300;
constexpr double kAllowedRatio = 1.25;

using PixmanImage = std::unique_ptr<pixman_image_t, decltype(&pixman_image_unref)>;

PixmanImage Wrap(gfx::Bitmap& bitmap) {
  return {pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, bitmap.pixels().data(),
                                   static_cast<int>(bitmap.row_bytes())),
          pixman_image_unref};
}

// Random colours, with the alpha that `alpha_at` gives.
gfx::Bitmap Layer(const std::function<uint8_t(int x, int y)>& alpha_at) {
  std::mt19937 random(1);
  gfx::Bitmap bitmap = gfx::Bitmap::Create(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      bitmap.row(y)[x] = gfx::Premultiply(gfx::WithAlpha(random(), alpha_at(x, y)));
    }
  }
  return bitmap;
}

class Comparison {
 public:
  bool passed() const { return passed_; }

  void Draw(const char* name, gfx::Bitmap layer) {
    const PixmanImage source = Wrap(layer);
    const pixman_op_t operation = layer.opaque() ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    Run(
        name, [&] { canvas_.DrawBitmap(layer, 0, 0); },
        [&] {
          pixman_image_composite32(operation, source.get(), nullptr, target_.get(), 0, 0, 0, 0, 0,
                                   0, kWidth, kHeight);
        });
  }

  void Fill(const char* name, gfx::Color color) {
    const gfx::Pixel pixel = gfx::Premultiply(color);
    const auto wide = [](uint32_t channel) { return static_cast<uint16_t>(channel * 0x101); };
    const pixman_color_t theirs = {wide(gfx::RedOf(pixel)), wide(gfx::GreenOf(pixel)),
                                   wide(gfx::BlueOf(pixel)), wide(gfx::AlphaOf(pixel))};
    const pixman_box32_t box = {0, 0, kWidth, kHeight};
    Run(
        name, [&] { canvas_.DrawColor(color); },
        [&] { pixman_image_fill_boxes(PIXMAN_OP_OVER, target_.get(), &theirs, 1, &box); });
  }

 private:
  using Operation = std::function<void()>;

  // The two take turns and the best round of each counts, which leaves out a busy machine's noise.
  void Run(const char* name, const Operation& ours, const Operation& theirs) {
    double our_time = Microseconds(ours);
    double their_time = Microseconds(theirs);
    for (int round = 1; round < kRounds; ++round) {
      our_time = std::min(our_time, Microseconds(ours));
      their_time = std::min(their_time, Microseconds(theirs));
    }
    const bool same = ResultOf(ours) == ResultOf(theirs);
    const double ratio = our_time / their_time;
    std::printf("%-28s %8.0f us %8.0f us %7.2f%s%s\n", name, our_time, their_time, ratio,
                ratio <= kAllowedRatio ? "" : "  too slow", same ? "" : "  other pixels");
    passed_ &= same && ratio <= kAllowedRatio;
  }

  static double Microseconds(const Operation& operation) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    operation();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  }

  std::vector<gfx::Pixel> ResultOf(const Operation& operation) {
    screen_.Clear(0xFF336699);
    operation();
    return {screen_.pixels().begin(), screen_.pixels().end()};
  }

  gfx::Bitmap screen_ = gfx::Bitmap::Create(kWidth, kHeight);
  gfx::Canvas canvas_{screen_};
  PixmanImage target_ = Wrap(screen_);
  bool passed_ = true;
};

}  // namespace

int main() {
  std::printf("%-28s %11s %11s %7s\n", "1024 x 768", "ours", "pixman", "ratio");
  Comparison comparison;
  gfx::Bitmap opaque = Layer([](int, int) { return gfx::kOpaque; });
  opaque.set_opaque(true);
  comparison.Draw("opaque copy", std::move(opaque));
  comparison.Fill("fill", 0xFF1CECFE);
  comparison.Fill("translucent fill", 0x801CECFE);
  comparison.Draw("blend, all translucent", Layer([](int x, int y) { return 1 + (x + y) % 254; }));
  comparison.Draw("blend, panels and gaps", Layer([](int x, int y) {
                    constexpr uint8_t kAlphas[] = {0, gfx::kOpaque, 0, 0x80};
                    return kAlphas[(x / 150 + y / 40) % std::size(kAlphas)];
                  }));
  return comparison.passed() ? 0 : 1;
}
