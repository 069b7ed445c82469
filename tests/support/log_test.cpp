// The log written to its hourly files: names, stamps, the line limit, threads and failures.
#include "support/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/rtl/cp1251.h"
#include "platform/rtl/date_format.h"
#include "support/log_line.h"
#include "tests/support/log_fixture.h"

namespace {

using namespace pp::literals;
using pp::support::LogLine;
using pp::test::kJanuary15;
using pp::test::kMsPerHour;

// The virtual clock stands still until a test moves it, so the expected stamps and file names can
// be written as literals.
class Log : public pp::test::tLogTest {};

// LogLine answers false both before CreateLog and after FreeLog. The last check also shows that
// creating and freeing a log leaves no hourly file behind by itself.
TEST_F(Log, WithoutALogNothingIsWritten) {
  EXPECT_EQ(pp::support::CurrentLog(), nullptr);
  EXPECT_FALSE(LogLine("lost"));
  pp::support::CreateLog();
  pp::support::FreeLog();
  EXPECT_FALSE(LogLine("lost too"));
  EXPECT_FALSE(std::filesystem::exists(HostFolder() + "Logs/2026_01_15/09_" + Library() + ".log"));
}

TEST_F(Log, LinesGoToTheHourlyFileOfTheDayFolderWithTheirTimeOfDay) {
  pp::support::CreateLog();
  EXPECT_EQ(pp::support::LogExecutableName(), "host");
  EXPECT_EQ(pp::support::LogLibraryName(), Library());
  EXPECT_TRUE(LogLine("first"));
  // 1234 ms takes 09:30:00.000 to 09:30:01.234, still within hour 09, so both lines belong in one
  // file.
  pp::os::AdvanceClock(1234);
  const std::string cyrillic("Зависших объектов: 2"_cp);
  EXPECT_TRUE(LogLine(cyrillic));
  EXPECT_EQ(Read(LogPath("2026_01_15", "09")), "09:30:00.000 first\r\n09:30:01.234 " + cyrillic + "\r\n");
}

TEST_F(Log, ALineAcrossTheTopOfTheHourStartsANewFileAndAfterMidnightANewDayFolder) {
  // Replaces the 09:30 set by the fixture. One more millisecond then crosses the hour and the day
  // together, so a single step has to change both the folder and the file name.
  pp::os::UseVirtualClock(kJanuary15 + 23 * kMsPerHour + 59 * 60000 + 59999);  // 23:59:59.999
  pp::support::CreateLog();
  EXPECT_TRUE(LogLine("before"));
  pp::os::AdvanceClock(1);
  EXPECT_TRUE(LogLine("after"));
  EXPECT_EQ(Read(LogPath("2026_01_15", "23")), "23:59:59.999 before\r\n");
  EXPECT_EQ(Read(LogPath("2026_01_16", "00")), "00:00:00.000 after\r\n");

  // The clock stands at 00:00:00.000 here. An hour less 1 ms gives 00:59:59.999, the last moment
  // that belongs to file 00, and the next millisecond opens file 01.
  pp::os::AdvanceClock(kMsPerHour - 1);
  EXPECT_TRUE(LogLine("still hour 0"));
  pp::os::AdvanceClock(1);
  EXPECT_TRUE(LogLine("hour 1"));
  EXPECT_EQ(Read(LogPath("2026_01_16", "00")), "00:00:00.000 after\r\n00:59:59.999 still hour 0\r\n");
  EXPECT_EQ(Read(LogPath("2026_01_16", "01")), "01:00:00.000 hour 1\r\n");
}

TEST_F(Log, ALineIsCutToItsFirst8191Bytes) {
  pp::support::CreateLog();
  auto *log = pp::support::CurrentLog();
  ASSERT_NE(log, nullptr);
  const std::string stamp = "09:30:00.000 ";
  struct tCase {
    std::size_t textLength;
    bool raw;
    std::size_t written;
    bool keepsLineEnd;
  };
  // The limit covers the whole written line: 13 bytes of stamp, the text and 2 bytes of CR LF. A
  // text of 8176 bytes gives exactly 8191. With 8177 the line would be 8192, so the LF is cut off
  // and the CR stays as the last byte. Raw lines have no stamp, so 8189 bytes still fit.
  const tCase cases[] = {
      {8191 - 13 - 2, false, 8191, true},  // fits exactly with stamp and line end
      {8191 - 13 - 1, false, 8191, false}, {9000, false, 8191, false}, {8189, true, 8191, true},
      {9000, true, 8191, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.textLength << (c.raw ? " raw" : " stamped"));
    // The cases share one hour and so one file, to which lines are appended; without this the
    // sizes would add up. The log object stays, so the next write has to create the folder again.
    std::filesystem::remove_all(HostFolder() + "Logs");
    const std::string text(c.textLength, 'x');
    EXPECT_TRUE(c.raw ? log->WriteRaw(text) : log->WriteLine(text));
    const auto content = Read(LogPath("2026_01_15", "09"));
    EXPECT_EQ(content.size(), c.written);
    EXPECT_EQ(content.starts_with(c.raw ? "xxx" : stamp), true);
    EXPECT_EQ(content.ends_with("\r\n"), c.keepsLineEnd);
  }
}

TEST_F(Log, PrefixedAndRawVariantsWithoutAClient) {
  pp::support::CreateLog();
  auto *log = pp::support::CurrentLog();
  ASSERT_NE(log, nullptr);
  // Raw leaves out the stamp but still adds the line end. Without a client the prefix becomes part
  // of the file name, "A_09_" before the library name, so prefixed lines go to a file apart from
  // the plain ones.
  EXPECT_TRUE(log->WriteRaw("plain"));
  EXPECT_TRUE(log->WriteLineTo("to A", "A"));
  EXPECT_TRUE(log->WriteRawTo("raw to A", "A"));
  EXPECT_EQ(Read(LogPath("2026_01_15", "09")), "plain\r\n");
  EXPECT_EQ(Read(HostFolder() + "Logs/2026_01_15/A_09_" + Library() + ".log"), "09:30:00.000 to A\r\nraw to A\r\n");
}

// Each thread writes lines of its own length; every line must arrive whole and once.
TEST_F(Log, LinesFromSeveralThreadsNeverInterleave) {
  pp::support::CreateLog();
  constexpr int kThreads = 4, kLines = 150;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the threads run. Thread 2, for
    // example, writes tails of 1200 times 'c', so a piece of another thread's line shows up as a
    // wrong letter or length.
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i)
        LogLine(std::to_string(t) + ":" + std::to_string(i) + ":" + std::string(100 * t + 1000, 'a' + t));
    });
  }
  // The file is read only after each thread has ended, otherwise lines could still be missing.
  for (auto &thread : threads) thread.join();

  std::istringstream content(Read(LogPath("2026_01_15", "09")));
  std::set<std::string> seen;
  std::string line;
  while (std::getline(content, line)) {
    ASSERT_TRUE(line.starts_with("09:30:00.000 ") && line.ends_with("\r")) << line.substr(0, 40);
    // getline removes the LF but leaves the CR. Skipping 13 stamp bytes and taking 14 fewer than
    // the whole length drops the stamp and that CR.
    const auto body = line.substr(13, line.size() - 14);
    // Reads a single digit, so kThreads must not exceed 10.
    const int t = body[0] - '0';
    const auto tail = body.substr(body.rfind(':') + 1);
    ASSERT_EQ(tail, std::string(100 * t + 1000, 'a' + t)) << body.substr(0, 10);
    // The key is the "thread:line" part, such as "2:17". insert reports false for a key already
    // present, which would mean a line written twice.
    EXPECT_TRUE(seen.insert(body.substr(0, body.rfind(':'))).second);
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kLines));
}

TEST_F(Log, AFolderThatCannotBeCreatedMakesTheWriteFailQuietly) {
  // A plain file named Logs takes the place of the folder, so the folder cannot be made. Once it
  // is removed the same log object writes normally: a failure does not switch the log off.
  std::ofstream(HostFolder() + "Logs") << "a file where the folder should be";
  pp::support::CreateLog();
  ASSERT_NE(pp::support::CurrentLog(), nullptr);
  EXPECT_FALSE(LogLine("nowhere to go"));
  std::filesystem::remove(HostFolder() + "Logs");
  EXPECT_TRUE(LogLine("the folder can be made again"));
  EXPECT_EQ(Read(LogPath("2026_01_15", "09")), "09:30:00.000 the folder can be made again\r\n");
}

TEST_F(Log, FolderAndLibraryNamesAreNeverReadAsDateParts) {
  // Letters such as d, m, y, h and quote characters in the host's folder must stay as they are (a
  // double quote cannot be part of a folder name on every system; QuoteForPicture below covers it).
  const auto folder = HostFolder() + "dd mm 'yy' 'hh'/";
  std::filesystem::create_directories(folder);
  // TearDown clears this path again, so it does not outlast the test.
  pp::os::OverrideExecutablePath(folder + "host");
  pp::support::CreateLog();
  EXPECT_TRUE(LogLine("quoted"));
  EXPECT_EQ(Read(folder + "Logs/2026_01_15/09_" + Library() + ".log"), "09:30:00.000 quoted\r\n");
}

// 46037.5 is noon on 15 January 2026. A letter group taken as a date part would change, "dd" into
// "15" for example, so getting the same text back proves the quoting. The samples put double
// quotes at the start, in the middle, at the end and next to single quotes.
TEST(QuoteForPicture, PrintsEveryTextUnchanged) {
  for (const std::string text : {"", "plain", "/a/dd/mm/yyyy/hh/nn/", "a\"b", "\"\"x'y'\"", "'", "z\"", "ampm c t"}) {
    EXPECT_EQ(pp::rtl::FormatDateTime(pp::support::QuoteForPicture(text), 46037.5), text) << text;
  }
}

}  // namespace
