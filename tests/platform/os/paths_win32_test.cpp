// Path forms of Windows: backslash and slash both separate folders, and an absolute path starts with a
// drive and a separator or with a server (two separators).
#include <gtest/gtest.h>

#include "platform/os/paths.h"

namespace {

TEST(WindowsPaths, DrivesServersAndBothSeparators) {
  struct tCase {
    const char *path;
    bool absolute;
    const char *folder, *file, *withIni;
  };
  const tCase cases[] = {
      {"C:\\host\\host.exe", true, "C:\\host\\", "host.exe", "C:\\host\\host.ini"},
      {"c:/host/host.exe", true, "c:/host/", "host.exe", "c:/host/host.ini"},
      {"D:\\a/b\\host", true, "D:\\a/b\\", "host", "D:\\a/b\\host.ini"},  // mixed separators
      {"C:\\host.d\\host", true, "C:\\host.d\\", "host", "C:\\host.d\\host.ini"},
      {"\\\\server\\share\\host.exe", true, "\\\\server\\share\\", "host.exe", "\\\\server\\share\\host.ini"},
      {"//server/share/host.exe", true, "//server/share/", "host.exe", "//server/share/host.ini"},
      {"C:\\", true, "C:\\", "", "C:\\.ini"},
      {"C:host.exe", false, "", "C:host.exe", "C:host.ini"},                    // the drive's current folder
      {"\\host\\host.exe", false, "\\host\\", "host.exe", "\\host\\host.ini"},  // the current drive
      {"/host/host.exe", false, "/host/", "host.exe", "/host/host.ini"},
      {"host\\host.exe", false, "host\\", "host.exe", "host\\host.ini"},
      {"", false, "", "", ".ini"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(pp::os::IsAbsolutePath(c.path), c.absolute);
    EXPECT_EQ(pp::os::FolderOf(c.path), c.folder);
    EXPECT_EQ(pp::os::FileNameOf(c.path), c.file);
    EXPECT_EQ(pp::os::ChangeExtension(c.path, ".ini"), c.withIni);
  }
}

}  // namespace
