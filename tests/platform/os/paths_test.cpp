/*
 * Checks how path texts are split, then which paths the running process reports for itself and for
 * the module that holds a given address. The process checks compare file names with macros, since
 * the names of the program and the library are not fixed here.
 */
#include "platform/os/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pp::os::ChangeExtension;
using pp::os::FileNameOf;
using pp::os::FolderOf;

// Forward slashes separate folders on every system.
TEST(PathTexts, SplitFolderAndFileAndChangeTheExtension) {
  struct tCase {
    const char *path, *folder, *file, *withIni;
  };
  // The last dot of the file name starts the extension, so a.b.c becomes a.b.ini, while a name
  // without a dot, even an empty one, just gains .ini.
  const tCase cases[] = {
      {"/opt/host/pp-host", "/opt/host/", "pp-host", "/opt/host/pp-host.ini"},
      {"/opt/host/host.exe", "/opt/host/", "host.exe", "/opt/host/host.ini"},
      {"/opt/host.d/host", "/opt/host.d/", "host", "/opt/host.d/host.ini"},  // a dot in a folder is no extension
      {"/opt/host/a.b.c", "/opt/host/", "a.b.c", "/opt/host/a.b.ini"},
      {"host", "", "host", "host.ini"},
      {"/", "/", "", "/.ini"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FolderOf(c.path), c.folder);
    EXPECT_EQ(FileNameOf(c.path), c.file);
    EXPECT_EQ(ChangeExtension(c.path, ".ini"), c.withIni);
  }
}

TEST(ExecutablePath, IsTheRunningProgramUnlessOverridden) {
  const auto own = pp::os::ExecutablePath();
  EXPECT_TRUE(pp::os::IsAbsolutePath(own)) << own;
  EXPECT_EQ(FileNameOf(own), PP_TEST_PROGRAM);
  EXPECT_TRUE(std::filesystem::is_regular_file(own)) << own;
  pp::os::OverrideExecutablePath("/tmp/somewhere/host");
  EXPECT_EQ(pp::os::ExecutablePath(), "/tmp/somewhere/host");
  // An empty override brings the real path back; a fake one left in place would break the
  // ModulePath test, which compares with ExecutablePath.
  pp::os::OverrideExecutablePath("");
  EXPECT_EQ(pp::os::ExecutablePath(), own);
}

// Only its address matters, as a place inside the program's own image.
int gSymbolInThisProgram = 0;

TEST(ModulePath, NamesTheModuleHoldingAnAddress) {
  // This test is linked into the program; the path functions live in libppos.
  EXPECT_EQ(pp::os::ModulePath(&gSymbolInThisProgram), pp::os::ExecutablePath());
  const auto library = pp::os::ModulePath(reinterpret_cast<const void *>(&pp::os::ExecutablePath));
  EXPECT_EQ(FileNameOf(library), PP_OS_LIBRARY);
  EXPECT_TRUE(pp::os::IsAbsolutePath(library)) << library;
  EXPECT_TRUE(std::filesystem::is_regular_file(library)) << library;
  EXPECT_EQ(pp::os::ModulePath(nullptr), "");
}

}  // namespace
