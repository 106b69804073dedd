// However the firmware fails a boot's writes and allocations, the boot stops with an error or goes
// on, and no variable is left other than as it was or as a good boot leaves it.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/post/boot_flow.h"
#include "platform/format.h"
#include "tests/host/engine/post/power_on.h"
#include "tests/host/firmware/console.h"
#include "tests/host/forms/fake_setup.h"

namespace {

using namespace power_on;

using Store = sim::VariableSnapshot;

// The journeys run in child processes, which leave their findings in files named for the test.
std::string FileOf(const char* what) {
  return std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "." + what;
}

void WriteSized(std::ofstream& out, const void* data, size_t size) {
  out.write(reinterpret_cast<const char*>(&size), sizeof size);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

template <typename T>
bool ReadSized(std::ifstream& in, std::basic_string<T>& text) {
  size_t size = 0;
  if (!in.read(reinterpret_cast<char*>(&size), sizeof size)) return false;
  text.resize(size / sizeof(T));
  return static_cast<bool>(in.read(reinterpret_cast<char*>(text.data()), size));
}

void Save(const Store& store, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  for (const auto& [key, value] : store) {
    WriteSized(out, key.first.data(), key.first.size() * sizeof(char16_t));
    WriteSized(out, key.second.data(), key.second.size());
    WriteSized(out, value.data(), value.size());
  }
}

Store Load(const std::string& path) {
  Store store;
  std::ifstream in(path, std::ios::binary);
  sim::VariableKey key;
  std::string value;
  while (ReadSized(in, key.first) && ReadSized(in, key.second) && ReadSized(in, value)) {
    store[key].assign(value.begin(), value.end());
  }
  return store;
}

std::string Text(const std::vector<uint8_t>& bytes) {
  std::string text = "[";
  for (const uint8_t byte : bytes) text += " " + std::to_string(byte);
  return text + " ]";
}

void PutOption(uint16_t number) {
  const DevicePath path = sim::UsbDrivePath(number).AppendFile(u"\\missing.efi");
  ByteWriter option;
  option.U32(1).U16(path.bytes().size()).TerminatedText(u"Option").Bytes(path.bytes());
  sim::PutVariable(Format(u"Boot%04X", number), kGlobalVariableGuid, option.Take());
}

Store before;
sim::Fault* fault = nullptr;
bool faulty = false;

// Ends the journey where the boot's writes are behind it, and tells what it found.
[[noreturn]] void Judge(const char* how) {
  const bool struck = faulty && fault->failures_left == 0;
  fault->Disarm();
  std::string verdict = how;
  if (!faulty) {
    Save(sim::SnapshotVariables(), FileOf("good"));
  } else {
    const Store good = Load(FileOf("good"));
    for (const auto& [key, value] : sim::SnapshotVariables()) {
      if (value != before.ValueOf(key) && value != good.ValueOf(key)) {
        verdict += ", damaged " + sim::ToUtf8(key.first) + " " + Text(before.ValueOf(key)) + " " +
                   Text(good.ValueOf(key)) + " " + Text(value);
      }
    }
    verdict += struck ? ", struck" : ", missed";
  }
  std::ofstream(FileOf("verdict")) << verdict;
  std::_Exit(0);
}

[[noreturn]] void Boot(sim::Fault& which, std::optional<size_t> passes) {
  fault = &which;
  faulty = passes.has_value();
  InstallBoard();
  InstallConsoles();
  Put<uint16_t>(u"Timeout", 0);
  Put<uint16_t>(u"BootNext", 2);
  PutOption(1);
  PutOption(2);
  sim::PutVariable(u"BootOrder", kGlobalVariableGuid, {2, 0, 1, 0, 9, 0});
  static const Event launch =
      Event::InGroup(kReadyToBootEventGroup, [](EFI_EVENT, void*) { Judge("booted"); });
  fake_setup.run = []() -> EFI_STATUS { Judge("setup"); };
  sim::After(30'000, [] { Judge("still waiting"); });
  before = sim::SnapshotVariables();
  if (passes) which.Arm(*passes);
  if (EFI_ERROR(SetupEngineEntry(gImageHandle))) Judge("refused to load");
  PostRunBootFlow();
  Judge("returned");
}

std::string Verdict() {
  std::ifstream in(FileOf("verdict"));
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fails each call in turn, until a boot no longer comes to the fault.
void Sweep(sim::Fault& which) {
  EXPECT_EXIT(Boot(which, std::nullopt), testing::ExitedWithCode(0), "");
  ASSERT_EQ(Verdict(), "booted");
  size_t passes = 0;
  for (;; ++passes) {
    EXPECT_EXIT(Boot(which, passes), testing::ExitedWithCode(0), "");
    const std::string verdict = Verdict();
    EXPECT_EQ(verdict.find("damaged"), verdict.npos)
        << verdict << " when call " << passes << " fails";
    EXPECT_NE(verdict.find("still waiting"), 0u) << "when call " << passes << " fails";
    if (!verdict.ends_with("struck")) break;
  }
  EXPECT_GT(passes, 2u);
}

TEST(FaultyBoot, AFailedWriteDamagesNothing) { Sweep(sim::state().set_variable_fault); }

TEST(FaultyBoot, AFailedAllocationDamagesNothing) { Sweep(sim::pool().fault); }

}  // namespace
