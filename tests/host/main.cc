// The driver's state lives until the machine resets, so every test needs a process of its own.
// ctest provides that; started by hand, the program starts itself again for each test.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/host/firmware/firmware.h"

namespace {

int RunInOwnProcess(const std::string& name) {
  std::fflush(nullptr);
  if (fork() == 0) {
    execl("/proc/self/exe", "tests", ("--gtest_filter=" + name).c_str(), "--gtest_brief=1",
          nullptr);
  }
  int status = 0;
  wait(&status);
  return status;
}

class Isolation : public testing::EmptyTestEventListener {
  void OnTestProgramStart(const testing::UnitTest& tests) override {
    if (tests.test_to_run_count() <= 1) return;
    std::string failed;
    for (int i = 0; i < tests.total_test_suite_count(); ++i) {
      const testing::TestSuite& suite = *tests.GetTestSuite(i);
      for (int j = 0; j < suite.total_test_count(); ++j) {
        const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(j)->name();
        if (suite.GetTestInfo(j)->should_run() && RunInOwnProcess(name) != 0)
          failed += "FAILED " + name + "\n";
      }
    }
    std::printf("%d tests ran.\n%s", tests.test_to_run_count(), failed.c_str());
    std::exit(failed.empty() ? 0 : 1);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // SOURCE_FOLDER and BUILD_FOLDER are relative to the program.
  std::filesystem::current_path(std::filesystem::read_symlink("/proc/self/exe").parent_path());
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new Isolation);
  sim::Start();
  return RUN_ALL_TESTS();
}
