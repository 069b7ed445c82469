#include "platform/os/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

using pp::os::ChangeExtension;
using pp::os::FileNameOf;
using pp::os::FolderOf;

TEST(PathTexts, SplitFolderAndFileAndChangeTheExtension) {
  struct tCase {
    const char *path, *folder, *file, *withIni;
  };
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
  const auto own = std::filesystem::canonical("/proc/self/exe").string();
  EXPECT_EQ(pp::os::ExecutablePath(), own);
  pp::os::OverrideExecutablePath("/tmp/somewhere/host");
  EXPECT_EQ(pp::os::ExecutablePath(), "/tmp/somewhere/host");
  pp::os::OverrideExecutablePath("");
  EXPECT_EQ(pp::os::ExecutablePath(), own);
}

int gSymbolInThisProgram = 0;

TEST(ModulePath, NamesTheModuleHoldingAnAddress) {
  // This test is linked into the program; the clock lives in libppos.so.
  EXPECT_EQ(pp::os::ModulePath(&gSymbolInThisProgram), std::filesystem::canonical("/proc/self/exe").string());
  const auto library = pp::os::ModulePath(reinterpret_cast<const void *>(&pp::os::ExecutablePath));
  EXPECT_EQ(FileNameOf(library), "libppos.so");
  EXPECT_EQ(library.front(), '/');
  EXPECT_EQ(pp::os::ModulePath(nullptr), "");
}

}  // namespace
