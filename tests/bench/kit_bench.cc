// Times the 2D kit's whole-screen operations against pixman's. Each line has a name and the two
// medians in milliseconds. It fails if the two give different pixels.

#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>

#include "graphics/canvas.h"

namespace {

// Both sides use this one size, and every operation covers the whole screen.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kRounds = 300;

using PixmanImage = std::unique_ptr<pixman_image_t, decltype(&pixman_image_unref)>;

// The pixman image works on the bitmap's own pixels without a copy, so the bitmap must outlive it.
// The pointer's deleter drops only pixman's reference and leaves the pixels alone.
PixmanImage Wrap(gfx::Bitmap& bitmap) {
  return {pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, bitmap.pixels().data(),
                                   static_cast<int>(bitmap.row_bytes())),
          pixman_image_unref};
}

// Random colours, with the alpha that `alpha_at` gives.
gfx::Bitmap Layer(const std::function<uint8_t(int x, int y)>& alpha_at) {
  // The fixed seed gives the same colours in every run, so that timings and pixels can be compared
  // between runs.
  std::mt19937 random(1);
  gfx::Bitmap bitmap = gfx::Bitmap::Create(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      bitmap.row(y)[x] = gfx::Premultiply(gfx::WithAlpha(random(), alpha_at(x, y)));
    }
  }
  return bitmap;
}

// Both sides draw into the memory of `screen_`: ours through `canvas_`, pixman through `target_`.
class Comparison {
 public:
  bool passed() const { return passed_; }

  void Draw(const char* name, gfx::Bitmap layer) {
    // `source` points into `layer`, which lives until Draw returns and so through every round of
    // Run.
    const PixmanImage source = Wrap(layer);
    // A layer marked opaque is a plain copy for pixman too; otherwise it would be timed at
    // blending.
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
    // Pixman's channels have 16 bits. A factor of 0x101 repeats the byte, so 0x80 becomes 0x8080
    // and 0xFF becomes 0xFFFF, the full value.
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

  // The two take turns, so that a busy machine slows both alike.
  void Run(const char* name, const Operation& ours, const Operation& theirs) {
    std::vector<double> our_times, their_times;
    for (int round = 0; round < kRounds; ++round) {
      our_times.push_back(Milliseconds(ours));
      their_times.push_back(Milliseconds(theirs));
    }
    std::printf("%s\t%f\t%f\n", name, Median(our_times), Median(their_times));
    // The pixels are compared after the timing, so the clearing and copying in ResultOf are not
    // measured.
    if (ResultOf(ours) == ResultOf(theirs)) return;
    std::fprintf(stderr, "%s: the pixels differ from pixman's\n", name);
    passed_ = false;
  }

  static double Median(std::vector<double> values) {
    std::ranges::sort(values);
    // With an even count this is the upper of the two middle values: index 150 of 300.
    return values[values.size() / 2];
  }

  static double Milliseconds(const Operation& operation) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    operation();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }

  std::vector<gfx::Pixel> ResultOf(const Operation& operation) {
    // In the timed rounds each drawing lands on the one before. Here both sides start from the
    // same colour, or their results could not be compared.
    screen_.Clear(0xFF336699);
    operation();
    return {screen_.pixels().begin(), screen_.pixels().end()};
  }

  // The canvas and the pixman image refer to the screen, so it has to be declared before them.
  gfx::Bitmap screen_ = gfx::Bitmap::Create(kWidth, kHeight);
  gfx::Canvas canvas_{screen_};
  PixmanImage target_ = Wrap(screen_);
  bool passed_ = true;
};

}  // namespace

int main() {
  Comparison comparison;
  gfx::Bitmap opaque = Layer([](int, int) { return gfx::kOpaque; });
  opaque.set_opaque(true);
  comparison.Draw("opaque copy", std::move(opaque));
  comparison.Fill("fill", 0xFF1CECFE);
  comparison.Fill("translucent fill", 0x801CECFE);
  // Alpha runs from 1 to 254, so no pixel can be skipped as clear or copied as opaque.
  comparison.Draw("blend, all translucent", Layer([](int x, int y) { return 1 + (x + y) % 254; }));
  comparison.Draw("blend, panels and gaps", Layer([](int x, int y) {
                    constexpr uint8_t kAlphas[] = {0, gfx::kOpaque, 0, 0x80};
                    // The panels are 150 by 40 pixels. At (160, 0) the index is 1, opaque; at (0,
                    // 120) it is 3, translucent.
                    return kAlphas[(x / 150 + y / 40) % std::size(kAlphas)];
                  }));
  return comparison.passed() ? 0 : 1;
}
