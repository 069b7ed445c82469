// The log's test surroundings: a host "executable" in a fresh temporary folder (so the log, the .ini
// file and a client library all live there), the virtual clock on 15 January 2026 09:30, and helpers to
// read the hourly files and place a client beside the host.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/logclient/log_client_api.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "support/log_line.h"
#include "tests/common/temp_folder.h"

namespace pp::test {

inline constexpr std::int64_t kMsPerHour = 3600000;
// 15 January 2026 00:00 on the date-time scale (day 46037).
inline constexpr std::int64_t kJanuary15 = 46037LL * 86400000;

inline const char kTestModuleAnchor = 0;

class tLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    os::OverrideExecutablePath(host_.Folder() + "host");
    os::UseVirtualClock(kJanuary15 + 9 * kMsPerHour + 30 * 60000);
  }
  void TearDown() override {
    support::CloseLogUnit();
    os::UseRealClock();
    os::OverrideExecutablePath("");
  }

  // The file name the log gives the plug-in library: here the test program itself holds the log.
  static std::string Library() { return std::string(os::FileNameOf(os::ModulePath(&kTestModuleAnchor))); }

  std::string HostFolder() const { return host_.Folder(); }
  std::string LogPath(const std::string &day, const std::string &hour) const {
    return host_.Folder() + "Logs/" + day + "/" + hour + "_" + Library() + ".log";
  }
  // The content of a file, or "<missing>".
  static std::string Read(const std::string &path) { return os::ReadWholeFile(path).value_or("<missing>"); }

  void WriteIni(const std::string &content) const { std::ofstream(host_.Path() / "host.ini") << content; }
  // The Debug entry that names `setting` for this library.
  void SetDebug(const std::string &setting) const { WriteIni("[Debug]\n" + Library() + "=" + setting + "\n"); }
  // Puts a client build beside the host under the client's library name.
  void PlaceClient(const std::string &library) const {
    std::filesystem::copy_file(library, host_.Path() / PP_LOG_CLIENT_LIBRARY);
  }

  tTempFolder host_;
};

}  // namespace pp::test
