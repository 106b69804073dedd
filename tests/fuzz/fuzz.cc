/*
 * Connects a target to libFuzzer, which calls LLVMFuzzerInitialize once and LLVMFuzzerTestOneInput
 * for each input. The first starts the simulated firmware, runs the target's SetUp and keeps a
 * copy of the variables. The second passes the input to Run and then puts that copy back. With the
 * seeds option as its last argument, the program writes the target's seeds to a folder and ends
 * without fuzzing.
 */
#include "tests/fuzz/fuzz.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/entry.h"
#include "platform/debug.h"
#include "tests/host/firmware/firmware.h"
#include "tests/host/firmware/hii.h"

namespace fuzz {
namespace {

// Split cuts wherever these bytes occur, so a part that contains them does not survive Join and
// Split whole.
constexpr uint8_t kMark[] = {0xA5, '|', '|', 0x5A};
constexpr std::string_view kSeedsOption = "--write-seeds=";

sim::VariableStore initial_variables;

// As the driver's entry does, before any input.
[[maybe_unused]] const bool installed = (InstallEngineCalls(), true);

void WriteSeeds(const std::filesystem::path& folder) {
  int number = 0;
  for (const Bytes& seed : Seeds()) {
    std::ofstream(folder / ("seed-" + std::to_string(++number)), std::ios::binary)
        << std::string(seed.begin(), seed.end());
  }
}

// Only the variables return to what SetUp left; the rest starts empty. Whatever else a target
// changes, such as the engine's caches, it has to clear itself.
void ResetFirmware() {
  sim::variables() = initial_variables;
  sim::state() = {};
  sim::ExtractedConfigs.clear();
  sim::RoutedConfigs.clear();
}

}  // namespace

// Weak, so that a target's own definition takes the place of this one when linking.
[[gnu::weak]] void SetUp() {}
[[gnu::weak]] std::vector<Bytes> Seeds() { return {}; }

std::vector<Bytes> Split(ByteSpan input, size_t at_least) {
  std::vector<Bytes> parts;
  for (auto start = input.begin();;) {
    // Without a further mark the result is an empty range at the end of the input, so the last
    // part takes all that remains. An empty input gives one empty part.
    const auto mark = std::ranges::search(ByteSpan(start, input.end()), kMark);
    parts.emplace_back(start, mark.begin());
    if (mark.empty()) break;
    start = mark.end();
  }
  parts.resize(std::max(parts.size(), at_least));
  return parts;
}

Bytes Join(std::initializer_list<ByteSpan> parts) {
  ByteWriter out;
  for (const ByteSpan& part : parts) {
    // Comparing addresses finds the first part, so n parts get n - 1 marks, and a single part is
    // returned as it is.
    if (&part != parts.begin()) out.Bytes(kMark);
    out.Bytes(part);
  }
  return out.Take();
}

void Touch(ByteSpan bytes) {
  static Bytes sink;
  sink.assign(bytes.begin(), bytes.end());
}

void Require(bool condition, const char* what) {
  if (!condition) Panic(what);
}

}  // namespace fuzz

// As on a machine with little memory: a large `malloc` fails, and a large `new` is a finding.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=24:quarantine_size_mb=32";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // BUILD_FOLDER is relative to the program.
  std::filesystem::current_path(std::filesystem::read_symlink("/proc/self/exe").parent_path());
  sim::Start();
  fuzz::SetUp();
  // This has to follow SetUp, or the first reset would undo what SetUp stored.
  fuzz::initial_variables = sim::variables();

  if (const std::string_view last = (*argv)[*argc - 1]; last.starts_with(fuzz::kSeedsOption)) {
    fuzz::WriteSeeds(last.substr(fuzz::kSeedsOption.size()));
    // Ends before libFuzzer starts its loop. Nothing is flushed here, but WriteSeeds has closed
    // each file by then.
    std::_Exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Run({data, size});
  fuzz::ResetFirmware();
  return 0;
}
