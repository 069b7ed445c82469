// Path forms of POSIX: '/' is the only separator, and a path is absolute when it starts with one.
#include <gtest/gtest.h>

#include "platform/os/paths.h"

namespace {

TEST(PosixPaths, OnlyTheSlashSeparatesAndStartsAnAbsolutePath) {
  struct tCase {
    const char *path;
    bool absolute;
    const char *folder;
  };
  const tCase cases[] = {
      {"/opt/host/pp-host", true, "/opt/host/"}, {"/", true, "/"}, {"opt/host", false, "opt/"}, {"./host", false, "./"},
      {"C:\\host\\host.exe", false, ""},  // a file name with backslashes in it
      {"\\\\server\\share\\host", false, ""},    {"", false, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(pp::os::IsAbsolutePath(c.path), c.absolute);
    EXPECT_EQ(pp::os::FolderOf(c.path), c.folder);
  }
  EXPECT_TRUE(pp::os::IsPathSeparator('/'));
  EXPECT_FALSE(pp::os::IsPathSeparator('\\'));
}

}  // namespace
