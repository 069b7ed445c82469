#include "platform/os/library.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/common/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using pp::os::tLibrary;

int CallSample(const tLibrary &library) {
  const auto answer = reinterpret_cast<int (*)()>(library.FindExport("SampleAnswer"));
  return answer == nullptr ? -1 : answer();
}

TEST(Library, LoadsFromAnAbsolutePathAndFindsItsExports) {
  auto library = tLibrary::FromPath(PP_SAMPLE_LIBRARY);
  ASSERT_TRUE(library.IsLoaded());
  EXPECT_EQ(CallSample(library), 42);
  EXPECT_EQ(library.FindExport("NoSuchExport"), nullptr);

  tLibrary moved = std::move(library);
  EXPECT_FALSE(library.IsLoaded());
  EXPECT_EQ(CallSample(moved), 42);
  moved.Free();
  EXPECT_FALSE(moved.IsLoaded());
  EXPECT_EQ(moved.FindExport("SampleAnswer"), nullptr);
}

TEST(Library, RefusesWhatIsNotThere) {
  pp::test::tTempFolder temp;
  EXPECT_FALSE(tLibrary::FromPath(temp.Folder() + "missing.so").IsLoaded());
  EXPECT_FALSE(tLibrary::ByName("pp-no-such-library.so").IsLoaded());
  EXPECT_FALSE(tLibrary::FromPath("").IsLoaded());
  EXPECT_FALSE(tLibrary::ByName("").IsLoaded());
}

TEST(Library, FindsASystemLibraryByName) {
  const auto library = tLibrary::ByName(PP_SYSTEM_LIBRARY);
  ASSERT_TRUE(library.IsLoaded());
  EXPECT_NE(library.FindExport(PP_SYSTEM_EXPORT), nullptr);
}

// A library planted in the working folder must never be picked up: not by its bare name, not through a
// name with a folder part, not through a relative path.
TEST(Library, NeverLoadsFromTheWorkingFolder) {
  pp::test::tTempFolder temp;
  const fs::path name = fs::path(PP_SAMPLE_LIBRARY).filename();
  fs::copy_file(PP_SAMPLE_LIBRARY, temp.Path() / name);
  const auto before = fs::current_path();
  fs::current_path(temp.Path());
  const auto byName = tLibrary::ByName(name.string());
  const auto withFolder = tLibrary::ByName("./" + name.string());
  const auto withBackslash = tLibrary::ByName(".\\" + name.string());
  const auto relative = tLibrary::FromPath(name.string());
  fs::current_path(before);
  EXPECT_FALSE(byName.IsLoaded());
  EXPECT_FALSE(withFolder.IsLoaded());
  EXPECT_FALSE(withBackslash.IsLoaded());
  EXPECT_FALSE(relative.IsLoaded());
  // The same file is loadable by its absolute path, so the refusals above are about where it lies.
  EXPECT_TRUE(tLibrary::FromPath((temp.Path() / name).string()).IsLoaded());
}

}  // namespace
