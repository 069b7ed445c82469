// The log and its server client: the "Debug" setting, the client's three failure cases with small test
// builds of a client, the LogClient stand-in, and where the client library may come from.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/logclient/log_client_api.h"
#include "support/log.h"
#include "support/log_line.h"
#include "tests/common/system.h"
#include "tests/support/log_fixture.h"

namespace {

namespace fs = std::filesystem;
using pp::support::CurrentLog;
using pp::support::LogLine;

std::string FakeClient(const char *variant) {
  return std::string(PP_FAKE_LOG_CLIENTS) + "/" + variant + "/" PP_LOG_CLIENT_LIBRARY;
}

class LogClient : public pp::test::tLogTest {
 protected:
  std::string Recorded() const { return Read(HostFolder() + "client.txt"); }
  std::string RecordSetting() const { return HostFolder() + "client.txt"; }
  // True while the client beside the host is loaded in the process.
  bool ClientLoaded() const { return pp::test::IsLibraryLoaded(HostFolder() + PP_LOG_CLIENT_LIBRARY); }
};

// Without a setting the client is never loaded, whatever lies beside the host.
TEST_F(LogClient, IsNotLoadedWithoutADebugEntryForThisLibrary) {
  PlaceClient(FakeClient("complete"));
  const std::string inis[] = {
      "",                                                      // no .ini file at all
      "[Other]\n" + Library() + "=" + RecordSetting() + "\n",  // another section
      "[Debug]\nsomething.so=" + RecordSetting() + "\n",       // another library's entry
      "[Debug]\n" + Library() + "=\n",                         // an empty entry
  };
  for (const auto &ini : inis) {
    SCOPED_TRACE(ini);
    if (ini.empty()) {
      fs::remove(HostFolder() + "host.ini");
    } else {
      WriteIni(ini);
    }
    pp::support::CreateLog();
    ASSERT_NE(CurrentLog(), nullptr);
    EXPECT_FALSE(CurrentLog()->HasClient());
    EXPECT_FALSE(ClientLoaded());
    EXPECT_TRUE(LogLine("to the file"));
    pp::support::FreeLog();
  }
  EXPECT_EQ(Recorded(), "<missing>");
  std::string expected;
  for (std::size_t i = 0; i < std::size(inis); ++i) expected += "09:30:00.000 to the file\r\n";
  EXPECT_EQ(Read(LogPath("2026_01_15", "09")), expected);
}

TEST_F(LogClient, TakesEveryLineWhenComplete) {
  PlaceClient(FakeClient("complete"));
  // The section and key are found without regard to letter case.
  WriteIni("[DEBUG]\n" + pp::test::tLogTest::Library() + " = " + RecordSetting() + "\n");
  pp::support::CreateLog();
  ASSERT_TRUE(CurrentLog()->HasClient());
  EXPECT_TRUE(CurrentLog()->LastClientAnswer());
  EXPECT_TRUE(LogLine("line"));
  EXPECT_TRUE(CurrentLog()->WriteRawTo("raw", "P"));
  pp::support::FreeLog();
  EXPECT_FALSE(ClientLoaded());
  EXPECT_EQ(Recorded(), "init " + RecordSetting() + " 500\n" +                               //
                            "message stamped host " + Library() + " [] line\n" +             //
                            "message raw host " + Library() + " [P] raw\n" + "finalize\n");  //
  EXPECT_FALSE(fs::exists(HostFolder() + "Logs"));
}

// The three ways a client can fail the log; in each the line still reaches the file.
TEST_F(LogClient, FailuresSendTheLineToTheFile) {
  struct tCase {
    const char *what;
    const char *client;  // nullptr: no library at all
    bool active;
    std::string recorded;
  };
  const tCase cases[] = {
      {"missing library", nullptr, false, "<missing>"},
      {"missing export", "without_finalize", false, "<missing>"},
      {"answering false", "says_false", true,
       "init " + RecordSetting() + " 500\nmessage stamped host " + Library() + " [] line\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(HostFolder() + PP_LOG_CLIENT_LIBRARY);
    fs::remove(RecordSetting());
    fs::remove_all(HostFolder() + "Logs");
    if (c.client != nullptr) PlaceClient(FakeClient(c.client));
    SetDebug(RecordSetting());
    pp::support::CreateLog();
    ASSERT_NE(CurrentLog(), nullptr);
    EXPECT_EQ(CurrentLog()->HasClient(), c.active);
    // An incomplete client is unloaded at once.
    EXPECT_EQ(ClientLoaded(), c.active);
    EXPECT_TRUE(LogLine("line"));
    EXPECT_FALSE(CurrentLog()->LastClientAnswer());
    EXPECT_EQ(Recorded(), c.recorded);
    EXPECT_EQ(Read(LogPath("2026_01_15", "09")), "09:30:00.000 line\r\n");
    pp::support::FreeLog();
  }
}

// A client planted in the working folder is never loaded: the log looks for the client by name
// through the system's search (which never covers the working folder) and then beside the host.
TEST_F(LogClient, IsNeverTakenFromTheWorkingFolder) {
  pp::test::tTempFolder working;
  fs::copy_file(FakeClient("complete"), working.Path() / PP_LOG_CLIENT_LIBRARY);
  SetDebug(RecordSetting());
  const auto before = fs::current_path();
  fs::current_path(working.Path());
  pp::support::CreateLog();
  const bool hasClient = CurrentLog() != nullptr && CurrentLog()->HasClient();
  const bool written = LogLine("line");
  fs::current_path(before);
  EXPECT_FALSE(hasClient);
  EXPECT_TRUE(written);
  EXPECT_EQ(Recorded(), "<missing>");
  EXPECT_EQ(Read(LogPath("2026_01_15", "09")), "09:30:00.000 line\r\n");
}

// The LogClient stand-in, placed beside the host, with the targets its setting can name.
class StandInClient : public LogClient {
 protected:
  void SetUp() override {
    LogClient::SetUp();
    PlaceClient(PP_LOG_CLIENT);
  }
};

TEST_F(StandInClient, AppendsEachLineToTheFileItsSettingNames) {
  SetDebug("file:" + HostFolder() + "server.log");
  pp::support::CreateLog();
  ASSERT_TRUE(CurrentLog()->HasClient());
  EXPECT_TRUE(CurrentLog()->LastClientAnswer());
  EXPECT_TRUE(LogLine("one"));
  pp::os::AdvanceClock(61001);
  EXPECT_TRUE(CurrentLog()->WriteRawTo("two", "P"));
  pp::support::FreeLog();
  EXPECT_EQ(Read(HostFolder() + "server.log"),
            "2026-01-15 09:30:00.000\thost\t" + Library() + "\t\tone\r\n" + "\thost\t" + Library() + "\tP\ttwo\r\n");
  EXPECT_FALSE(fs::exists(HostFolder() + "Logs"));
}

TEST_F(StandInClient, SendsEachLineAsADatagramToTheLoopbackAddress) {
  pp::test::tLoopbackReceiver receiver;
  SetDebug("udp:127.0.0.1:" + std::to_string(receiver.Port()));
  pp::support::CreateLog();
  EXPECT_TRUE(LogLine("over the wire"));
  EXPECT_EQ(receiver.Receive(), "2026-01-15 09:30:00.000\thost\t" + Library() + "\t\tover the wire");
  EXPECT_FALSE(fs::exists(HostFolder() + "Logs"));
}

// A setting the stand-in cannot use makes it answer false, and the lines go to the log's own file.
TEST_F(StandInClient, AnswersFalseForTargetsItCannotUse) {
  const std::string settings[] = {
      "udp:10.1.2.3:514",                             // only the loopback address is accepted
      "udp:localhost:514",                            //
      "udp:127.0.0.1:0",                              //
      "udp:127.0.0.1:99999",                          //
      "file:relative.log",                            // a file needs an absolute path
      "file:" + HostFolder() + "missing/server.log",  // in a folder that exists
      "syslog",                                       // an unknown kind
  };
  for (const auto &setting : settings) {
    SCOPED_TRACE(setting);
    fs::remove_all(HostFolder() + "Logs");
    SetDebug(setting);
    pp::support::CreateLog();
    ASSERT_TRUE(CurrentLog()->HasClient());
    EXPECT_FALSE(CurrentLog()->LastClientAnswer());
    EXPECT_TRUE(LogLine("kept"));
    EXPECT_FALSE(CurrentLog()->LastClientAnswer());
    EXPECT_EQ(Read(LogPath("2026_01_15", "09")), "09:30:00.000 kept\r\n");
    pp::support::FreeLog();
  }
}

}  // namespace
