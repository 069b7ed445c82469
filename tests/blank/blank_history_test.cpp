// The blank history in-process: ordering, the compact form in both directions, and its keys inside a
// stored text.
#include "blank/blank_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/cp1251.h"
#include "platform/rtl/date_time.h"

namespace {

using namespace pp::literals;
using pp::blank::tBlankHistory;
using pp::rtl::tDateTime;
using pp::rtl::tStringList;

tDateTime At(int year, int month, int day, int hour, int minute, int second, int msec = 0) {
  tDateTime value = 0;
  EXPECT_TRUE(pp::rtl::TryEncodeDateTime(year, month, day, hour, minute, second, msec, value));
  return value;
}

std::vector<std::string> Lines(const tStringList &list) {
  std::vector<std::string> lines;
  for (const auto &item : list) lines.push_back(item.text);
  return lines;
}

tStringList ListOf(const std::vector<std::string> &lines) {
  tStringList list;
  for (const auto &line : lines) list.Add(line);
  return list;
}

struct tEntry {
  tDateTime when;
  std::string text;
};

std::vector<tEntry> Entries(const tBlankHistory &history) {
  std::vector<tEntry> entries;
  for (std::int32_t i = 0; i < history.GetCount(); ++i) {
    tEntry entry;
    EXPECT_TRUE(history.GetEntry(i, entry.when, entry.text));
    entries.push_back(entry);
  }
  return entries;
}

std::string Stamp(tDateTime value) {
  const auto p = pp::rtl::DecodeDateTime(value);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day, p.hour, p.minute,
                p.second, p.msec);
  return buffer;
}

TEST(BlankHistory, EntriesAreInTimeThenTextOrderAndDuplicatesStay) {
  tBlankHistory history;
  const tDateTime second = At(2024, 1, 15, 10, 37, 42);
  history.Add("б"_cp, second);
  history.Add("А"_cp, second + 0.4 / 86400);  // the fraction is dropped
  history.Add("later", At(2024, 1, 15, 10, 37, 43));
  history.Add("earlier", At(2024, 1, 15, 9, 0, 0));
  history.Add("later", At(2024, 1, 15, 10, 37, 43));
  const auto entries = Entries(history);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].text, "earlier");
  EXPECT_EQ(entries[1].text, std::string("А"_cp));
  EXPECT_EQ(Stamp(entries[1].when), "2024-01-15 10:37:42.000");
  EXPECT_EQ(entries[2].text, std::string("б"_cp));
  EXPECT_EQ(entries[3].text, "later");
  EXPECT_EQ(entries[4].text, "later");
}

TEST(BlankHistory, EntryOutsideTheListAnswersNothing) {
  tBlankHistory history;
  history.Add("x", At(2024, 1, 15, 10, 0, 0));
  for (const std::int32_t index : {-1, 1, 100}) {
    tDateTime when = 5;
    std::string text = "old";
    EXPECT_FALSE(history.GetEntry(index, when, text));
    EXPECT_EQ(when, 0);
    EXPECT_EQ(text, "");
  }
}

TEST(BlankHistory, CompactFormWritesEachHourOnce) {
  tBlankHistory history;
  history.Add("first", At(2024, 1, 15, 10, 37, 42));
  history.Add("second", At(2024, 1, 15, 10, 59, 5));
  history.Add("third", At(2024, 1, 15, 11, 2, 0));
  history.Add("late", At(2024, 1, 15, 23, 59, 59));
  history.Add("next day", At(2024, 1, 16, 0, 0, 1));
  tStringList compact;
  compact.Add("old line");
  history.SaveToList(&compact);
  EXPECT_EQ(Lines(compact),
            (std::vector<std::string>{"H2024011510", "I3742first", "I5905second", "H2024011511", "I0200third",
                                      "H2024011523", "I5959late", "H2024011600", "I0001next day"}));
  history.SaveToList(nullptr);
}

TEST(BlankHistory, RoundTripKeepsSecondsAndTexts) {
  tBlankHistory history;
  history.Add("a|b|c", At(2024, 1, 15, 10, 37, 42, 999));
  history.Add("", At(2024, 2, 29, 0, 0, 0));
  history.Add("Архивирован"_cp, At(1999, 12, 31, 23, 59, 59));
  history.Add("before 1900", At(1, 1, 1, 13, 5, 9));
  tStringList compact;
  history.SaveToList(&compact);
  tBlankHistory loaded;
  loaded.Add("dropped", At(2000, 1, 1, 0, 0, 0));
  loaded.LoadFromList(&compact);
  const auto before = Entries(history);
  const auto after = Entries(loaded);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(Stamp(after[i].when), Stamp(before[i].when));
    EXPECT_EQ(after[i].text, before[i].text);
  }
  EXPECT_EQ(Stamp(after[2].when), "2024-01-15 10:37:42.000") << "fractions are dropped when adding";
}

TEST(BlankHistory, ReadingTheCompactFormLeniently) {
  struct tCase {
    std::vector<std::string> lines;
    std::vector<std::string> stamps;  // of the entries read, in order
    std::vector<std::string> texts;
  };
  const std::vector<tCase> cases = {
      // Items before any header are dated on the epoch day.
      {{"I0130text"}, {"1899-12-30 00:01:30.000"}, {"text"}},
      // Empty lines and lines of other kinds are ignored; unreadable items are skipped.
      {{"", "X2024011510", "H2024011510", "IAB12skipped", "I0102ok"}, {"2024-01-15 10:01:02.000"}, {"ok"}},
      // Minutes and seconds are not held to 59.
      {{"H2024011510", "I7500over"}, {"2024-01-15 11:15:00.000"}, {"over"}},
      // A header with an unreadable part is ignored and the hour before it stays.
      {{"H2024011510", "H20240115xx", "I0000a"}, {"2024-01-15 10:00:00.000"}, {"a"}},
      // -1 does not read.
      {{"H2024011510", "H-001011511", "I0000a", "I-1000b"}, {"2024-01-15 10:00:00.000"}, {"a"}},
      // Blanks around a part are trimmed; an item of exactly five characters has an empty text.
      {{"H2024 115 9", "I0 5 ", "I0102"}, {"2024-01-15 09:00:05.000", "2024-01-15 09:01:02.000"}, {"", ""}},
      // Too short to hold minutes and seconds.
      {{"I01", "I"}, {}, {}},
      // Before 1900 the entry still lands after its header hour, not before it.
      {{"H0024011510", "I3742old", "I7500over"},
       {"0024-01-15 10:37:42.000", "0024-01-15 11:15:00.000"},
       {"old", "over"}},
      {{"H1899122923", "I6001next day"}, {"1899-12-30 00:00:01.000"}, {"next day"}},
  };
  for (const auto &c : cases) {
    tBlankHistory history;
    const auto list = ListOf(c.lines);
    history.LoadFromList(&list);
    const auto entries = Entries(history);
    ASSERT_EQ(entries.size(), c.stamps.size()) << c.lines.back();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(Stamp(entries[i].when), c.stamps[i]) << c.lines.back();
      EXPECT_EQ(entries[i].text, c.texts[i]) << c.lines.back();
    }
  }
}

TEST(BlankHistory, AnImpossibleHeaderFailsTheLoad) {
  for (const std::string header : {"H2024023010", "H2023022910", "H2024011524", "H2024130110", "H2024001510"}) {
    tBlankHistory history;
    const auto list = ListOf({"H2024011510", "I0000kept", header, "I0000after"});
    EXPECT_THROW(history.LoadFromList(&list), pp::blank::tHistoryError) << header;
  }
  tBlankHistory history;
  const auto leap = ListOf({"H2024022923", "I0000leap"});
  EXPECT_NO_THROW(history.LoadFromList(&leap));
  EXPECT_EQ(history.GetCount(), 1);
  history.LoadFromList(nullptr);
  EXPECT_EQ(history.GetCount(), 0);
}

TEST(BlankHistory, KeysInsideAStoredText) {
  tBlankHistory history;
  pp::rtl::tKeyList keys;
  keys.Set("14", "-1");
  history.SaveToKeys(keys);
  EXPECT_EQ(keys.Text(), "14=-1\r\n") << "an empty history writes no keys";

  history.Add("one", At(2024, 1, 15, 10, 37, 42));
  history.Add("two", At(2024, 1, 15, 11, 0, 0));
  history.SaveToKeys(keys);
  EXPECT_EQ(keys.Text(),
            "14=-1\r\nH.Count=4\r\nH.0=H2024011510\r\nH.1=I3742one\r\nH.2=H2024011511\r\nH.3=I0000two\r\n");

  tBlankHistory loaded;
  loaded.LoadFromKeys(keys);
  EXPECT_EQ(loaded.GetCount(), 2);

  // Keys in any case; a missing numbered key is an empty line, which is skipped.
  const pp::rtl::tKeyList partial("h.count=3\r\nH.0=H2024011510\r\nh.2=I0001x\r\n");
  loaded.LoadFromKeys(partial);
  ASSERT_EQ(loaded.GetCount(), 1);
  // No count, or one that is no number, gives an empty history.
  for (const char *text : {"H.0=H2024011510\r\nH.1=I0001x\r\n", "H.Count=two\r\nH.0=H2024011510\r\nH.1=I0001x\r\n"}) {
    loaded.LoadFromKeys(pp::rtl::tKeyList(text));
    EXPECT_EQ(loaded.GetCount(), 0) << text;
  }
}

TEST(BlankHistory, AForgedCountDoesNotStallTheLoad) {
  tBlankHistory history;
  history.LoadFromKeys(pp::rtl::tKeyList("H.Count=2147483647\r\nH.0=H2024011510\r\nH.1=I0001x\r\n"));
  EXPECT_EQ(history.GetCount(), 1);
  // Nor does a forged line number: no list holds that many lines.
  history.LoadFromKeys(
      pp::rtl::tKeyList("H.Count=2147483647\r\nH.0=H2024011510\r\nH.1=I0001x\r\nH.2147483646=I0002y\r\n"));
  EXPECT_EQ(history.GetCount(), 1);
  // Lines from the count on are not read.
  history.LoadFromKeys(pp::rtl::tKeyList("H.Count=2\r\nH.0=H2024011510\r\nH.1=I0001x\r\nH.2=I0002y\r\n"));
  EXPECT_EQ(history.GetCount(), 1);
}

}  // namespace
