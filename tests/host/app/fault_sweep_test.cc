// However the firmware fails a save, each variable ends up as it was or as it was meant to be,
// and a save that did not happen is never reported as done.

#include <gmock/gmock.h>

#include <optional>

#include "core/state.h"
#include "tests/host/app/setup_rig.h"
#include "tests/host/firmware/console.h"
#include "tests/host/firmware/firmware.h"

namespace {

using Key = sim::VariableKey;
using Store = sim::VariableSnapshot;

// Written after the settings are stored, to tell of the save; a failure there undoes no save.
bool RecordsTheSave(const Key& key) {
  for (const char16_t* name : {u"BiosEventLog", u"MyFav", u"FPLayoutOrder", u"SetUpdateCountVar"}) {
    if (key.first == name) return true;
  }
  return false;
}

class FaultySave : public SetupTest {
 protected:
  struct Outcome {
    bool ended;    // The save was reported as done.
    bool struck;   // The fault came to pass.
    Store before;  // The store just before the save.
    Store after;
  };

  // Changes a setting of each kind of storage and saves, with the fault armed for the save alone.
  Outcome ChangeAndSave(sim::Fault& fault, std::optional<size_t> passes) {
    ResetPendingFlag = false;
    Enter();
    OpenTab("Boot");
    Fill("Boot Delay (s)", u"7");
    OpenTab("Advanced");
    Activate("Onboard Devices Configuration");
    Activate("Board Lighting");
    Press(SCAN_F10);
    Outcome outcome{.before = sim::SnapshotVariables()};
    if (passes) fault.Arm(*passes);
    Activate("Ok");
    outcome.struck = passes && fault.failures_left == 0;
    fault.Disarm();
    outcome.after = sim::SnapshotVariables();
    outcome.ended = rig().finished();
    if (!outcome.ended) {
      EXPECT_TRUE(Shows("could not be saved")) << "after " << passes.value_or(0) << " passes";
      Activate("Ok");   // The message that tells what went wrong.
      Press(SCAN_ESC);  // Up from the sub-form, and out.
      Press(SCAN_ESC);
      Activate("Ok");
    }
    return outcome;
  }

  // Returns how many of the faulty saves were refused.
  size_t Sweep(sim::Fault& fault) {
    Prepare();
    const std::list<sim::NamedVariable> factory = sim::variables();
    const Outcome good = ChangeAndSave(fault, std::nullopt);
    EXPECT_TRUE(good.ended);
    std::vector<Key> changed;
    for (const auto& [key, value] : good.after) {
      if (good.before.ValueOf(key) != value && !RecordsTheSave(key)) changed.push_back(key);
    }
    EXPECT_THAT(changed, testing::Not(testing::IsEmpty()));

    size_t refused = 0, runs = 0;
    for (size_t passes = 0;; ++passes) {
      sim::variables() = factory;
      const Outcome faulty = ChangeAndSave(fault, passes);
      if (!faulty.struck) break;
      ++runs;
      refused += !faulty.ended;
      for (const auto& [key, value] : faulty.after) {
        EXPECT_TRUE(value == faulty.before.ValueOf(key) || value == good.after.ValueOf(key))
            << sim::ToUtf8(key.first) << " is damaged when call " << passes << " fails";
      }
      for (const Key& key : changed) {
        if (faulty.ended) {
          EXPECT_EQ(faulty.after.ValueOf(key), good.after.ValueOf(key))
              << "a save whose call " << passes << " failed ended without "
              << sim::ToUtf8(key.first);
        }
      }
    }
    EXPECT_GT(runs, 0u);
    return refused;
  }
};

TEST_F(FaultySave, AFailedWriteIsRefusedAndDamagesNothing) {
  EXPECT_GT(Sweep(sim::state().set_variable_fault), 0u);
}

TEST_F(FaultySave, AFailedAllocationDamagesNothing) { Sweep(sim::pool().fault); }

}  // namespace
