// However the firmware fails a boot's writes and allocations, the boot stops with an error or goes
// on, and no variable is left other than as it was or as a good boot leaves it.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/post/boot_flow.h"
#include "platform/format.h"
#include "tests/host/engine/fake_setup.h"
#include "tests/host/engine/post/power_on.h"

namespace {

using namespace power_on;

using Store = std::map<std::string, std::vector<uint8_t>>;

// The journeys run in child processes, which leave their findings in files named for the test.
std::string FileOf(const char* what) {
  return std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "." + what;
}

std::string KeyOf(const sim::NamedVariable& each) {
  std::string key(reinterpret_cast<const char*>(&each.vendor), sizeof(each.vendor));
  for (const char16_t c : each.name) key += static_cast<char>(c);
  return key;
}

Store Snapshot() {
  Store store;
  for (const sim::NamedVariable& each : sim::variables()) store[KeyOf(each)] = each.variable.value;
  return store;
}

void Save(const Store& store, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  for (const auto& [key, value] : store) {
    out << key.size() << ' ' << key << ' ' << value.size() << ' ';
    out.write(reinterpret_cast<const char*>(value.data()), value.size());
    out << '\n';
  }
}

Store Load(const std::string& path) {
  Store store;
  std::ifstream in(path, std::ios::binary);
  size_t size = 0;
  while (in >> size) {
    std::string key(size, '\0');
    in.get();
    in.read(key.data(), size);
    in >> size;
    in.get();
    std::vector<uint8_t> value(size);
    in.read(reinterpret_cast<char*>(value.data()), size);
    in.get();
    store[key] = std::move(value);
  }
  return store;
}

std::vector<uint8_t> ValueIn(const Store& store, const std::string& key) {
  const auto found = store.find(key);
  return found == store.end() ? std::vector<uint8_t>{} : found->second;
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
    Save(Snapshot(), FileOf("good"));
  } else {
    const Store good = Load(FileOf("good"));
    for (const auto& [key, value] : Snapshot()) {
      if (value != ValueIn(before, key) && value != ValueIn(good, key)) {
        verdict += ", damaged " + key.substr(sizeof(EFI_GUID));
        for (const std::vector<uint8_t>& v : {ValueIn(before, key), ValueIn(good, key), value}) {
          verdict += " [";
          for (uint8_t b : v) verdict += std::to_string(b) + " ";
          verdict += "]";
        }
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
  before = Snapshot();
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
