// The exports of the built library, driven the way a host drives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/logclient/log_client_api.h"
#include "platform/os/application.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/rtl/little_endian.h"
#include "tests/common/plugin_library.h"
#include "tests/common/temp_folder.h"

namespace {

std::int32_t PT_STDCALL SilentHost(std::int32_t, pt_handle, std::uint32_t, void *, std::int32_t *) { return 0; }

// A host buffer of `allocated` bytes whose size field states `size` (which may claim more).
std::vector<std::uint8_t> Block(std::uint32_t size, std::size_t allocated) {
  std::vector<std::uint8_t> block(allocated, 0xAB);
  pp::rtl::StoreLE32(block.data(), size);
  return block;
}

std::int32_t Status(const std::vector<std::uint8_t> &block) {
  return static_cast<std::int32_t>(pp::rtl::LoadLE32(block.data() + PT_BLOCK_STATUS_OFFSET));
}

class EntryPointsAbi : public ::testing::Test {
 protected:
  // The plug-in's log lives beside the host executable, here a temporary folder.
  void SetUp() override { pp::os::OverrideExecutablePath(host.Folder() + "host"); }
  void TearDown() override { pp::os::OverrideExecutablePath(""); }
  pp::test::tTempFolder host;
  pp::test::tPluginLibrary plugin;
};

// The log that PT_Initialize creates reads the host's .ini file under the library's own file name and
// finds the log server client beside the host; PT_Finalize lets it go. The library as built reads the
// language file shipped beside it; a copy without one says so in the log.
TEST_F(EntryPointsAbi, InitializeStartsTheLogWithTheHostsDebugSetting) {
  std::filesystem::copy_file(PP_LOG_CLIENT, host.Path() / PP_LOG_CLIENT_LIBRARY);
  const auto library = std::filesystem::path(PP_PLUGIN_PATH).filename();
  std::ofstream(host.Path() / "host.ini") << "[Debug]\n" << library.string() << "=file:" << host.Folder() << "server.log\n";
  const auto lines = [&] {
    const auto text = pp::os::ReadWholeFile(host.Folder() + "server.log");
    return text.value_or("");
  };
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(PP_PLUGIN_PATH).replace_extension(".lng")));
  ASSERT_EQ(plugin.Initialize(900, nullptr, nullptr, &SilentHost, nullptr), 1);
  EXPECT_EQ(lines(), "");
  EXPECT_EQ(plugin.Finalize(nullptr), 1);

  std::filesystem::create_directory(host.Path() / "alone");
  std::filesystem::copy_file(PP_PLUGIN_PATH, host.Path() / "alone" / library);
  pp::test::tPluginLibrary alone((host.Path() / "alone" / library).string());
  ASSERT_EQ(alone.Initialize(900, nullptr, nullptr, &SilentHost, nullptr), 1);
  // The client opens its target when it starts; its one line so far is the window's look for a language
  // file beside the library, which is not there.
  const std::string log = lines();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  // The log writes the path with the system's own separators; the file's name is the part to find.
  EXPECT_NE(log.find(std::filesystem::path(library).replace_extension(".lng").string()), std::string::npos) << log;
  EXPECT_EQ(alone.Finalize(nullptr), 1);
}

TEST_F(EntryPointsAbi, InitializeAndFinalize) {
  std::int32_t type = 0, status = -1;
  const char *name = nullptr;
  pp::os::SetApplicationHandle(3);
  ASSERT_EQ(plugin.Initialize(900, &type, &name, &SilentHost, &status), 1);
  EXPECT_EQ(status, PTS_OK);
  EXPECT_EQ(type, 4);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(name), "\xCF\xCF");
  EXPECT_EQ(pp::os::GetApplicationHandle(), 900u);

  status = -1;
  EXPECT_EQ(plugin.Finalize(&status), 1);
  EXPECT_EQ(status, PTS_OK);
  EXPECT_EQ(pp::os::GetApplicationHandle(), 3u);

  // Start again after a stop, with null pointers everywhere.
  EXPECT_EQ(plugin.Initialize(901, nullptr, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(plugin.Finalize(nullptr), 1);
}

TEST_F(EntryPointsAbi, CommonFrameOfEveryMessage) {
  ASSERT_EQ(plugin.Initialize(900, nullptr, nullptr, &SilentHost, nullptr), 1);
  struct tCase {
    const char *what;
    std::uint32_t code;
    std::uint32_t size;
    std::int32_t status;
    bool headerWritten;
  };
  const tCase cases[] = {
      {"a code of no range", 0x40001, 9, PTS_NOT_HANDLED, true},
      {"a 5-byte block", 0x40001, 5, PTS_BLOCK_TOO_SMALL, false},
      {"an empty block", 0x30014, 0, PTS_BLOCK_TOO_SMALL, false},
      {"a module code above 6", 0x0007, 9, PTS_NOT_HANDLED, true},
      {"the largest size passes", 0x40001, 0xFFFFFFFFu, PTS_NOT_HANDLED, true},
  };
  for (const auto &c : cases) {
    auto block = Block(c.size, 16);
    const auto before = block;
    std::int32_t status = -1;
    EXPECT_EQ(plugin.ProcessMessage(0, c.code, block.data(), &status), 0) << c.what;
    EXPECT_EQ(status, c.status) << c.what;
    if (c.headerWritten) {
      EXPECT_EQ(Status(block), c.status) << c.what;
      EXPECT_EQ(block[8], 0) << c.what;
      EXPECT_TRUE(std::equal(block.begin() + 9, block.end(), before.begin() + 9)) << c.what;
    } else {
      EXPECT_EQ(block, before) << c.what;
    }
  }
  plugin.Finalize(nullptr);
}

TEST_F(EntryPointsAbi, MessagesWithoutABlockOrStatusPointerAreDispatched) {
  std::int32_t status = -1;
  EXPECT_EQ(plugin.ProcessMessage(0, 0x40001, nullptr, &status), 0);
  EXPECT_EQ(status, PTS_NOT_HANDLED);
  EXPECT_EQ(plugin.ProcessMessage(0, 0x40001, nullptr, nullptr), 0);
}

}  // namespace
