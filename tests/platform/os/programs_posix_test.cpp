// Running programs on POSIX: the PATH search takes only absolute folders and executable files, and a
// program gets its arguments exactly as given, none of them read by a shell.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/os/programs.h"
#include "tests/common/temp_folder.h"

namespace {

using pp::os::FindProgram;
using pp::os::RunProgram;

// PATH set for the test's scope, restored afterwards.
class tPathSetting {
 public:
  explicit tPathSetting(const std::string &value) {
    if (const char *old = std::getenv("PATH")) old_ = old;
    setenv("PATH", value.c_str(), 1);
  }
  ~tPathSetting() {
    if (old_)
      setenv("PATH", old_->c_str(), 1);
    else
      unsetenv("PATH");
  }

 private:
  std::optional<std::string> old_;
};

void Plant(const std::filesystem::path &file, mode_t mode) {
  std::ofstream(file) << "#!/bin/sh\nexit 0\n";
  chmod(file.c_str(), mode);
}

TEST(PosixPrograms, ThePathSearchTakesTheFirstAbsoluteFolderWithAnExecutableFile) {
  const pp::test::tTempFolder folder;
  const auto first = folder.Path() / "first";
  const auto second = folder.Path() / "second";
  std::filesystem::create_directories(first);
  std::filesystem::create_directories(second / "conv");  // a folder of the program's name
  Plant(first / "conv", 0644);                             // not executable
  Plant(first / "tool", 0755);
  Plant(second / "tool", 0755);
  Plant(second / "other", 0755);
  Plant(folder.Path() / "here", 0755);

  // The relative and empty entries would be the working folder: never searched.
  const tPathSetting path("second::" + first.string() + ":" + second.string() + "/");
  const auto working = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  EXPECT_EQ(FindProgram("tool"), (first / "tool").string());
  EXPECT_EQ(FindProgram("other"), (second / "other").string());
  EXPECT_EQ(FindProgram("conv"), "");
  EXPECT_EQ(FindProgram("here"), "");
  EXPECT_EQ(FindProgram("missing"), "");
  EXPECT_EQ(FindProgram("second/other"), "");  // a name, not a path
  EXPECT_EQ(FindProgram(""), "");
  std::filesystem::current_path(working);
}

TEST(PosixPrograms, TheProgramGetsItsArgumentsVerbatimAndAnswersItsExitCode) {
  const std::string shell = FindProgram("sh");
  ASSERT_FALSE(shell.empty());
  const pp::test::tTempFolder folder;
  const auto marker = folder.Path() / "marker";
  // Shell syntax in an argument stays text: no second command runs, nothing is expanded.
  const std::string tricky = "a b; touch " + marker.string() + " $HOME";
  EXPECT_EQ(RunProgram(shell, {"-c", "test $# = 2 && test \"$1\" = \"$2\" && exit 7", "sh", tricky, tricky}), 7);
  EXPECT_EQ(RunProgram(shell, {"-c", "exit 3"}), 3);
  EXPECT_FALSE(std::filesystem::exists(marker));
  // Killed by a signal, not started, not an absolute path.
  EXPECT_EQ(RunProgram(shell, {"-c", "kill -9 $$"}), -1);
  EXPECT_EQ(RunProgram((folder.Path() / "none").string(), {}), -1);
  EXPECT_EQ(RunProgram("sh", {"-c", "exit 0"}), -1);
}

}  // namespace
