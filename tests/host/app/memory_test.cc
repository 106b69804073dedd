// Using setup for longer takes no more memory. The sanitizer counts every block, also those that on
// the machine would hide in the heap's spare room.

#include "tests/host/app/setup_rig.h"
#include "tests/host/firmware/firmware.h"
#include "tests/host/firmware/hii.h"

extern "C" size_t __sanitizer_get_current_allocated_bytes();

namespace {

// Without the simulated firmware's records of what it was asked.
size_t BytesInUse() {
  const auto drop = [](auto&... logs) { (std::exchange(logs, {}), ...); };
  drop(sim::state().variable_writes, sim::state().status_codes, sim::state().debug_log,
       sim::hardware().port_writes, sim::hardware().memory_writes, sim::ExtractedConfigs);
  sim::state().debug_log.shrink_to_fit();
  return __sanitizer_get_current_allocated_bytes();
}

class Memory : public SetupTest {
 protected:
  static void ExpectNoGrowth(const std::function<void()>& step) {
    constexpr int kWarmUp = 2;
    constexpr int kSteps = 2;
    for (int i = 0; i < kWarmUp; ++i) step();
    const size_t bytes = BytesInUse();
    for (int i = 0; i < kSteps; ++i) step();
    EXPECT_LE(BytesInUse(), bytes);
  }

  void Press(std::initializer_list<uint16_t> keys) {
    for (const uint16_t key : keys) SetupTest::Press(key);
  }
};

TEST_F(Memory, TabsAndPopups) {
  constexpr int kTabCount = 8;
  Enter();
  ExpectNoGrowth([&] {
    for (int tab = 0; tab < kTabCount; ++tab) Press({SCAN_RIGHT});
    Press({SCAN_F1, SCAN_ESC, SCAN_F5, SCAN_ESC, SCAN_F3, SCAN_ESC, SCAN_F9, SCAN_ESC});
  });
}

TEST_F(Memory, IdleMinutes) {
  Enter();
  OpenTab("Monitor");
  ExpectNoGrowth([&] { rig().RunFor(60'000); });
}

TEST_F(Memory, Runs) {
  Enter();
  ExpectNoGrowth([&] {
    Press({SCAN_F7, SCAN_F7, SCAN_F3, SCAN_ESC, SCAN_F6, SCAN_ESC, SCAN_F9, SCAN_ESC, SCAN_ESC});
    Type(u"\r");
    Press({SCAN_RIGHT});
    Type(u"\r");
    ASSERT_TRUE(rig().finished());
    Enter();
  });
}

}  // namespace
