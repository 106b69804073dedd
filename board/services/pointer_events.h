// Turns a tablet's reports into the pointer service's events, and queues them so that a quick click
// during a slow repaint is not lost.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/protocols/pointer_cursor.h"

namespace board {

struct [[gnu::packed]] TabletReport {
  static constexpr uint8_t kLeftButton = 0x01;
  static constexpr uint8_t kRightButton = 0x02;
  static constexpr int kRange = 0x8000;  // Of x and y, across the whole screen.

  uint8_t buttons;
  uint16_t x;
  uint16_t y;
  int8_t wheel;  // Steps, upwards.
};

class PointerEvents {
 public:
  struct Sample {
    int x;  // In the tablet's units.
    int y;
    PointerEvent event;

    bool operator==(const Sample&) const = default;
  };

  // `soon_after_click` tells that little time has passed since this last returned true, which it
  // does for a report that ends a click.
  bool Add(const TabletReport& report, bool soon_after_click);

  // Moves on to the next sample, unless nobody has read the current one yet.
  void Advance();
  const Sample& Read();
  // Drops the waiting events, and keeps the position that they lead to.
  void Flush();

  bool dragging() const { return dragging_; }

 private:
  static constexpr Sample kCenter = {TabletReport::kRange / 2, TabletReport::kRange / 2,
                                     PointerEvent::kNone};

  bool FollowLeftButton(Sample& sample);
  void Push(const Sample& sample);
  // Counting back from the newest; the current sample comes before all that wait.
  Sample& Recent(size_t age) { return samples_[(current_ + waiting_ - age) % samples_.size()]; }

  // A ring, filled at interrupt time.
  std::array<Sample, 64> samples_ = {kCenter};
  size_t current_ = 0;
  size_t waiting_ = 0;
  bool current_was_read_ = true;

  Sample press_ = {};
  Sample last_click_ = {};
  bool left_held_ = false;
  bool dragging_ = false;
};

}  // namespace board
