/*
 * Checks how raw reports of a tablet become pointer events, and how the on-screen keyboard turns a
 * press and a release into a key. The events are queued by Add and come out through Read and
 * Advance, which Drain turns into one string that a table can hold. The keyboard panel is given
 * positions directly, without the queue.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/services/keyboard_panel.h"
#include "board/services/pointer_events.h"
#include "platform/uefi/console.h"

namespace board {
namespace {

constexpr uint8_t kLeft = TabletReport::kLeftButton;
constexpr uint8_t kRight = TabletReport::kRightButton;

// What a reader sees who refreshes twice for each look, as the main loop does: "event@x" for each
// change.
std::string Drain(PointerEvents& events) {
  std::string seen;
  // The sample found at the start is not written down, so a queue with nothing new gives an empty
  // string.
  for (PointerEvents::Sample last = events.Read();;) {
    events.Advance();
    events.Advance();
    // A look that finds no change ends the loop. Equal samples in a row would therefore end it
    // early, so the queue has to separate them, as the wheel case shows with 0@5 between its
    // steps.
    if (events.Read() == last) return seen;
    last = events.Read();
    seen += std::to_string(static_cast<int>(last.event)) + "@" + std::to_string(last.x) + " ";
  }
}

TEST(PointerEvents, ReportsBecomeEventsAndNoneIsLostWhileNobodyLooks) {
  const struct {
    const char* name;
    std::vector<TabletReport> reports;
    const char* expected;
    bool quick = false;
  } cases[] = {
      {"moves merge", {{0, 100}, {0, 200}, {0, 300}}, "0@300 "},
      {"trembling click", {{kLeft, 100}, {kLeft, 130}, {0, 150}}, "6@100 0@100 "},
      {"click and away in one report", {{kLeft, 100}, {0, 900}}, "6@100 0@100 0@900 "},
      {"drag", {{kLeft, 100}, {kLeft, 900}, {kLeft, 110}, {0, 110}}, "6@100 6@110 0@110 "},
      {"right button", {{kRight, 5}, {0, 5}}, "1@5 0@5 "},
      {"wheel", {{0, 5, 0, 2}, {0, 5, 0, -1}}, "0@5 7@5 0@5 7@5 0@5 10@5 0@5 "},
      {"two slow clicks", {{kLeft}, {}, {kLeft}, {}}, "6@0 0@0 6@0 0@0 "},
      {"three quick clicks",
       {{kLeft}, {}, {kLeft}, {}, {kLeft}, {}},
       "6@0 0@0 6@0 0@0 4@0 0@0 6@0 0@0 ",
       true},
      {"quick clicks apart", {{kLeft}, {}, {kLeft, 900}, {0, 900}}, "6@0 0@0 6@900 0@900 ", true},
      {"off the tablet", {{0, 0xFFFF}}, "0@32767 "},
  };
  for (const auto& [name, reports, expected, quick] : cases) {
    PointerEvents events;
    // The whole list is added before the first look. Held at 100 and moved to 130, the button
    // still gives 6@100 and 0@100; once it has been at 900 it is dragging, and even 110, close to
    // the start, is reported. In a quick series the second click is followed by an extra event 4,
    // and the third starts a new series.
    for (const TabletReport& report : reports) events.Add(report, quick);
    EXPECT_EQ(Drain(events), expected) << name;
  }
}

TEST(PointerEvents, AFloodOrAFlushLeavesNoButtonHeld) {
  PointerEvents events;
  for (uint16_t i = 0; i <= 1000; ++i) events.Add({i % 2 == 0 ? uint8_t{0} : kLeft, i}, false);
  // Odd numbers press and even ones release, so the last press is at 999 and its release at 1000.
  // One unit is too little for a drag, so the release is reported at 999.
  EXPECT_TRUE(Drain(events).ends_with("0@999 "));

  events.Add({kLeft, 2000}, false);
  events.Add({kLeft, 3000}, false);
  EXPECT_TRUE(events.dragging());
  // The flush drops the held button and what is queued, but keeps the last position, 3000.
  events.Flush();
  EXPECT_FALSE(events.dragging());
  EXPECT_EQ(events.Read(), (PointerEvents::Sample{3000, 0, PointerEvent::kNone}));
  EXPECT_EQ(Drain(events), "");
}

TEST(KeyboardPanel, TypesOnReleaseAndShiftsOneKey) {
  KeyboardPanel panel;
  // A press alone gives no key; the release does. A release without a key becomes an empty record,
  // so that the checks below can read its fields.
  const auto click = [&](int x, int y) {
    EXPECT_FALSE(panel.Track(x, y, true));
    return panel.Track(x, y, false).value_or(KEY_RECORD{});
  };
  EXPECT_EQ(click(20, 110).character, u'a');
  EXPECT_TRUE(click(20, 150).IsEmpty());  // Shift
  EXPECT_EQ(click(20, 110).character, u'A');
  EXPECT_EQ(click(20, 110).character, u'a');
  EXPECT_EQ(click(20, 70).scan_code, SCAN_ESC);

  // Sliding off a key, or onto one, types nothing.
  panel.Track(20, 110, true);
  // The press was on "a" but the release is 40 to the right of it, outside that key.
  EXPECT_FALSE(panel.Track(60, 110, false));
  panel.LosePointer();
  // After the pointer was lost, the next press counts as one that slid onto the key, and types
  // nothing.
  EXPECT_TRUE(click(20, 110).IsEmpty());

  panel.SetMode(OverlayMode::kNumeric);
  // The same place gives another character in this mode, and the panel accepts clicks again.
  EXPECT_EQ(click(20, 110).character, u'1');
}

}  // namespace
}  // namespace board
