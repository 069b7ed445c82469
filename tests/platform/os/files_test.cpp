/*
 * Exercises folder creation, appending and whole-file reading on the real file system, with each
 * test working inside its own temporary folder.
 */
#include "platform/os/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/common/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(ForceFolders, CreatesEveryMissingLevelAndAcceptsExistingOnes) {
  pp::test::tTempFolder temp;
  const auto deep = temp.Folder() + "Logs/2026_01_01/";
  EXPECT_TRUE(pp::os::ForceFolders(deep));
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_TRUE(pp::os::ForceFolders(deep));
  // Logs exists by now as the parent of the day folder, and the form without a closing slash is
  // accepted too.
  EXPECT_TRUE(pp::os::ForceFolders(temp.Folder() + "Logs"));
}

TEST(ForceFolders, FailsWhereAFileStandsInTheWay) {
  pp::test::tTempFolder temp;
  std::ofstream(temp.Path() / "Logs") << "a file";
  EXPECT_FALSE(pp::os::ForceFolders(temp.Folder() + "Logs/day/"));
  EXPECT_FALSE(pp::os::ForceFolders(""));
}

TEST(AppendToFile, CreatesTheFileThenAddsAtItsEnd) {
  pp::test::tTempFolder temp;
  const auto path = temp.Folder() + "a.log";
  ASSERT_TRUE(pp::os::AppendToFile(path, "one\r\n"));
  // A reader holding the file open does not stop the next write.
  std::ifstream reader(path, std::ios::binary);
  // The explicit length of 5 keeps the zero byte; built from the bare literal, the string would
  // end after the t.
  ASSERT_TRUE(pp::os::AppendToFile(path, std::string("t\0o\r\n", 5)));
  EXPECT_EQ(pp::os::ReadWholeFile(path), std::string("one\r\nt\0o\r\n", 10));
}

TEST(AppendToFile, FailsWithoutItsFolder) {
  pp::test::tTempFolder temp;
  EXPECT_FALSE(pp::os::AppendToFile(temp.Folder() + "missing/a.log", "x"));
  // A missing file reads as no value at all, not as an empty text.
  EXPECT_FALSE(pp::os::ReadWholeFile(temp.Folder() + "missing/a.log").has_value());
}

}  // namespace
