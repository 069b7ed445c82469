// The stored text of the call-office blank, whole chain: round trips text -> blank -> text over a
// table of texts, the keys a fresh blank writes, the copy-out to a host buffer, and loads that fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blank/blank_history.h"
#include "tests/blank/order_blank_fixture.h"

namespace pp::test {
namespace {

// Checks that a stored order text survives being loaded into a blank and saved again. Lines builds
// the texts with CR LF after each line, the last included, so input and output can be compared
// whole. RoundTrips pairs each input with the exact text expected back, often kFullText or
// kDefaults, and the first test runs that table. The remaining tests load the same texts to look
// at single fields, the copy to a caller's buffer and a refused history, or save a fresh blank to
// see its keys. Expected reading times rely on the fixture's clock standing at 20240115103742.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (const auto line : lines) {
    text += line;
    text += "\r\n";
  }
  return Cp(text);
}

// Every key, as the blank writes it: the base keys, the history, the order blank's keys and the
// call-office keys, in that order.
const std::string kFullText = Lines({
    "0=131075",
    "1=345",
    "2=20240115090000",
    "3=20240115103700",
    "50=20240115110000",
    "99.-1=5",
    "99.-10=12",
    "99.-11=14",
    "99.-12=20240115111500",
    "14=600",
    "H.Count=3",
    "H.0=H2024011510",
    "H.1=I3742Создан оператором 12",
    "H.2=I5905Взят оператором 14",
    "4=2",
    "5=ТВЕРЬ",
    "6=812",
    "7=5551,5552",
    "8=ИВАНОВ",
    "9=УЛ. ЛЕНИНА 1",
    "12=4951234567",
    "13=ПЕТРОВ",
    "15=N1",
    "16=S1,S2",
    "17.Count=3",
    "17.0=первая",
    "17.2=третья",
    "18=84951234567",
    "19=88125551",
    "20=20240115104000",
    "21=20240115104305",
    "22=185",
    "23=125.50000",
    "24=10.25000",
    "25=115.25000",
    "26=3",
    "27=ЦЕНТР",
    "30=77",
    "99.0=1",
    "99.-5=643",
    "99.-6=RUB",
    "F.Count=1",
    "F.0=NAME=value",
    "61=S2",
    "62=3",
    "63=5",
    "99.1=ПП ЦЕНТРАЛЬНЫЙ",
    "99.2=OP7",
    "99.3=A-15",
    "99.4=130.00000",
    "PP.UserAvance=200.00000",
});

// What a text without any key of its own reads as: every default, the times of reading.
const std::string kDefaults = Lines({
    "0=0",
    "1=-1",
    "2=20240115103742",
    "3=20240115103742",
    "50=18991230000000",
    "99.-1=2",
    "99.-10=-1",
    "99.-11=-1",
    "99.-12=18991230000000",
    "14=-1",
    "4=0",
    "26=-1",
    "30=0",
    "99.0=0",
    "99.-5=-1",
    "62=0",
    "63=0",
    "99.4=0.00000",
    "PP.UserAvance=0.00000",
});

// One row of the table. The comparison covers the whole saved text, so a missing key, an extra key
// or a changed order fails the row just as a wrong value does.
struct tRoundTrip {
  // Printed when the row fails, which is the quickest way to find it, since the rows share one
  // test. It points at a string literal and owns nothing.
  const char *name;
  std::string in;
  // Equals the input where that is already in the written form. Otherwise it holds the normalised
  // text: "24= 1.5e1 " comes back as "24=15.00000".
  std::string out;
};

std::vector<tRoundTrip> RoundTrips() {
  return {
      {"every key comes back unchanged", kFullText, kFullText},
      {"an unknown key reads as nothing and is dropped", Lines({"X1=7"}), kDefaults},
      {"keys in any letter case and order",
       Lines({"pp.useravance=200.00000",
              "99.4=130.00000",
              "h.2=I5905Взят оператором 14",
              "f.0=NAME=value",
              "99.3=A-15",
              "99.2=OP7",
              "99.1=ПП ЦЕНТРАЛЬНЫЙ",
              "63=5",
              "62=3",
              "61=S2",
              "f.count=1",
              "99.-6=RUB",
              "99.-5=643",
              "99.0=1",
              "30=77",
              "27=ЦЕНТР",
              "26=3",
              "25=115.25000",
              "24=10.25000",
              "23=125.50000",
              "22=185",
              "21=20240115104305",
              "20=20240115104000",
              "19=88125551",
              "18=84951234567",
              "17.2=третья",
              "17.0=первая",
              "17.COUNT=3",
              "16=S1,S2",
              "15=N1",
              "13=ПЕТРОВ",
              "12=4951234567",
              "9=УЛ. ЛЕНИНА 1",
              "8=ИВАНОВ",
              "7=5551,5552",
              "6=812",
              "5=ТВЕРЬ",
              "4=2",
              "h.1=I3742Создан оператором 12",
              "h.0=H2024011510",
              "H.COUNT=3",
              "14=600",
              "99.-12=20240115111500",
              "99.-11=14",
              "99.-10=12",
              "99.-1=5",
              "50=20240115110000",
              "3=20240115103700",
              "2=20240115090000",
              "1=345",
              "0=131075"}),
       kFullText},
      {"the first of two equal keys counts", Lines({"1=345", "1=999", "4=1", "4=3"}),
       Lines({"0=65536", "1=345", "2=20240115103742", "3=20240115103742", "50=18991230000000", "99.-1=2", "99.-10=-1",
              "99.-11=-1", "99.-12=18991230000000", "14=-1", "4=1", "26=-1", "30=0", "99.0=0", "99.-5=-1", "62=0",
              "63=0", "99.4=0.00000", "PP.UserAvance=0.00000"})},
      {"the older keys of the exec time and the prior service values",
       Lines({"ExecTime=20240115120000", "PriorService=S9", "PriorServValue=4", "ServFlagsValue=1"}),
       Lines({"0=4",
              "1=-1",
              "2=20240115103742",
              "3=20240115103742",
              "50=20240115120000",
              "99.-1=2",
              "99.-10=-1",
              "99.-11=-1",
              "99.-12=18991230000000",
              "14=-1",
              "4=0",
              "26=-1",
              "30=0",
              "99.0=0",
              "99.-5=-1",
              "61=S9",
              "62=4",
              "63=1",
              "99.4=0.00000",
              "PP.UserAvance=0.00000"})},
      {"the current keys win over the older ones",
       Lines({"ExecTime=20240115120000", "50=20240115130000", "PriorService=S9", "61=S1", "PriorServValue=4", "62=2",
              "ServFlagsValue=1", "63=0"}),
       Lines({"0=2",
              "1=-1",
              "2=20240115103742",
              "3=20240115103742",
              "50=20240115130000",
              "99.-1=2",
              "99.-10=-1",
              "99.-11=-1",
              "99.-12=18991230000000",
              "14=-1",
              "4=0",
              "26=-1",
              "30=0",
              "99.0=0",
              "99.-5=-1",
              "61=S1",
              "62=2",
              "63=0",
              "99.4=0.00000",
              "PP.UserAvance=0.00000"})},
      {"unreadable values give the defaults",
       Lines({"1=x", "2=2024011", "3=20241315103700", "99.-1=?", "14=10s", "4=two", "20=2024011510",
              "21=abcdefghijklmn", "22=-", "23=abc", "24=1e999", "26=", "30=0x", "99.0=yes", "99.-5=$", "62=1.5",
              "63=", "99.4=1,5", "PP.UserAvance=--1"}),
       kDefaults},
      {"money with a point reads, with a comma it reads as 0", Lines({"23=12.5", "24= 1.5e1 ", "25=12,5"}),
       Lines({"0=0",
              "1=-1",
              "2=20240115103742",
              "3=20240115103742",
              "50=18991230000000",
              "99.-1=2",
              "99.-10=-1",
              "99.-11=-1",
              "99.-12=18991230000000",
              "14=-1",
              "4=0",
              "23=12.50000",
              "24=15.00000",
              "26=-1",
              "30=0",
              "99.0=0",
              "99.-5=-1",
              "62=0",
              "63=0",
              "99.4=0.00000",
              "PP.UserAvance=0.00000"})},
      {"message lines with an empty middle line and a missing numbered key",
       Lines({"17.Count=4", "17.0=a", "17.3=d", "17.2= "}),
       Lines({"0=0",
              "1=-1",
              "2=20240115103742",
              "3=20240115103742",
              "50=18991230000000",
              "99.-1=2",
              "99.-10=-1",
              "99.-11=-1",
              "99.-12=18991230000000",
              "14=-1",
              "4=0",
              "17.Count=4",
              "17.0=a",
              "17.2= ",
              "17.3=d",
              "26=-1",
              "30=0",
              "99.0=0",
              "99.-5=-1",
              "62=0",
              "63=0",
              "99.4=0.00000",
              "PP.UserAvance=0.00000"})},
      {"message lines after the last stored one are empty and are not kept, whatever else the text holds",
       Lines({"17.Count=50", "17.0=a", "17.2=c", "17.7=", "17.60=beyond the count", "5=X", "6=Y", "8=W", "9=V"}),
       Lines({"0=0",
              "1=-1",
              "2=20240115103742",
              "3=20240115103742",
              "50=18991230000000",
              "99.-1=2",
              "99.-10=-1",
              "99.-11=-1",
              "99.-12=18991230000000",
              "14=-1",
              "4=0",
              "5=X",
              "6=Y",
              "8=W",
              "9=V",
              "17.Count=3",
              "17.0=a",
              "17.2=c",
              "26=-1",
              "30=0",
              "99.0=0",
              "99.-5=-1",
              "62=0",
              "63=0",
              "99.4=0.00000",
              "PP.UserAvance=0.00000"})},
      {"texts are written trimmed; a blank text is not written",
       Lines({"5= ТВЕРЬ ", "6=   ", "99.-6= RUB ", "99.1= ПП ", "27= ЦЕНТР"}),
       Lines({"0=0",
              "1=-1",
              "2=20240115103742",
              "3=20240115103742",
              "50=18991230000000",
              "99.-1=2",
              "99.-10=-1",
              "99.-11=-1",
              "99.-12=18991230000000",
              "14=-1",
              "4=0",
              "5=ТВЕРЬ",
              "26=-1",
              "27= ЦЕНТР",
              "30=0",
              "99.0=0",
              "99.-5=-1",
              "99.-6=RUB",
              "62=0",
              "63=0",
              "99.1= ПП ",
              "99.4=0.00000",
              "PP.UserAvance=0.00000"})},
      {"the kept information lines are read but never written",
       Lines({"99.-7.Count=2", "99.-7.0=ПРОСМОТР", "99.-7.1=x"}), kDefaults},
      {"negative money is kept but not written", Lines({"23=-5", "99.4=-2.5"}),
       Lines({"0=0", "1=-1", "2=20240115103742", "3=20240115103742", "50=18991230000000", "99.-1=2", "99.-10=-1",
              "99.-11=-1", "99.-12=18991230000000", "14=-1", "4=0", "26=-1", "30=0", "99.0=0", "99.-5=-1", "62=0",
              "63=0", "99.4=-2.50000", "PP.UserAvance=0.00000"})},
  };
}

TEST_F(OrderBlank, StoredTextRoundTrips) {
  for (const auto &c : RoundTrips()) {
    // A new blank for each row keeps values loaded by one row from standing in for the defaults
    // the next one expects.
    const auto blank = ViewBlank();
    // Rows without keys 2 and 3 expect the moment of reading there, so nothing in this loop may
    // advance the clock.
    blank->LoadFromText(c.in);
    EXPECT_EQ(Utf8(Saved(*blank)), Utf8(c.out)) << c.name;
  }
}

// Looks at the fields behind the text, which a round trip alone cannot prove: two mistakes that
// cancel out between loading and saving would still give back the same text.
TEST_F(OrderBlank, LoadedFieldsAreThoseOfTheText) {
  const auto blank = ViewBlank();
  blank->LoadFromText(kFullText);
  std::string text;
  blank->GetMessage(text);
  // The text has 17.Count=3 but no 17.1, so the middle line must appear as an empty one and keep
  // the third line in its place.
  EXPECT_EQ(Utf8(text), "первая\r\n\r\nтретья\r\n") << "each line followed by CR LF";
  // Raw money counts ten-thousandths: 115.25 from key 25 is 1152500, and the 200.00 below is
  // 2000000.
  EXPECT_EQ(blank->GetSideBCost().Raw(), 1152500);
  EXPECT_EQ(blank->GetUserAvance().Raw(), 2000000);
  // The status comes from 99.-1=5.
  EXPECT_EQ(blank->GetStatus(), blank::stArchived);
  EXPECT_EQ(blank->GetPriorServValue(), 3);
  // H.Count=3 includes the header H.0, which leaves two records, H.1 and H.2.
  EXPECT_EQ(blank->History().GetCount(), 2);
  EXPECT_TRUE(blank->GetMarkFlag());

  // Reading sets the fields directly: no pending redial number, nothing asked of the host but the
  // values the base keys need.
  EXPECT_TRUE(blank->PendingSideBNumber().empty());
  // Loads into the same blank on purpose. The new text has no 17 keys, so the message of the first
  // load would still be there if loading did not clear it.
  blank->LoadFromText(Lines({"99.-7.Count=2", "99.-7.0=ПРОСМОТР", "99.-7.1=x"}));
  blank->GetInfoText(text);
  EXPECT_EQ(Utf8(text), "ПРОСМОТР\r\nx\r\n") << "a blank without host handle shows its kept text";
  blank->GetMessage(text);
  EXPECT_EQ(text, "") << "the message is emptied before its lines are read";
}

// Fixes the minimum set of keys. These are the same nineteen, in the same order, as in kDefaults,
// although some values differ because this blank is tied to a host order.
TEST_F(OrderBlank, AFreshBlankWritesExactlyTheKeysEveryBlankHas) {
  const auto blank = HostBlank();
  // Parsing the saved text gives the names in written order and lets single values be read by key.
  rtl::tKeyList keys(Saved(*blank));
  std::vector<std::string> names;
  for (std::size_t i = 0; i < keys.Count(); ++i) names.emplace_back(keys.Key(i));
  // The vectors are compared in order, so moving a key in the saved text fails here too. Optional
  // texts such as 5 and the money keys 23 to 25 are absent while they hold nothing to write.
  EXPECT_EQ(names, (std::vector<std::string>{"0", "1", "2", "3", "50", "99.-1", "99.-10", "99.-11", "99.-12", "14", "4",
                                             "26", "30", "99.0", "99.-5", "62", "63", "99.4", "PP.UserAvance"}));
  // A blank loaded without a host handle has -1 here, as kDefaults shows.
  EXPECT_EQ(keys.Get("1"), "345") << "the host's order number";
  EXPECT_EQ(keys.Get("2"), "20240115090000") << "the host's order time";
  EXPECT_EQ(keys.Get("4"), "-1") << "a fresh blank has no category, a loaded one 0";
  // Money is written with five decimals although the raw value carries four, and unlike 23 to 25
  // this key is written even when it is zero.
  EXPECT_EQ(keys.Get("99.4"), "0.00000");
  EXPECT_EQ(keys.Get("PP.UserAvance"), "0.00000");
}

// Walks through the caller's protocol: ask with no room, learn the length, then call again with
// enough. The capacity is passed by reference and the first refusal overwrites it with the needed
// length, so the test sets it anew before the later calls.
TEST_F(OrderBlank, StoredTextGoesToAHostBufferOnlyWhenItFits) {
  const auto blank = ViewBlank();
  blank->LoadFromText(kFullText);
  // The length counts bytes of the stored text, without a closing zero.
  const auto length = static_cast<std::int32_t>(kFullText.size());

  // The filler 0xEE makes a partial copy visible; a zero-filled buffer could hide one that wrote
  // zeros.
  std::vector<std::uint8_t> buffer(kFullText.size(), 0xEE);
  std::int32_t capacity = 0;
  // Starts at a value other than PTS_OK, so the check below proves that the call wrote it. Too
  // small a buffer is thus reported by the false result and the capacity, not by the status.
  std::int32_t status = -1;
  EXPECT_FALSE(blank->GetStoredText(buffer.data(), capacity, &status));
  EXPECT_EQ(capacity, length);
  EXPECT_EQ(status, PTS_OK);
  // One byte short is the boundary case: the text is refused as a whole, never cut. The status
  // pointer may be null.
  capacity = length - 1;
  EXPECT_FALSE(blank->GetStoredText(buffer.data(), capacity, nullptr));
  EXPECT_EQ(buffer, std::vector<std::uint8_t>(kFullText.size(), 0xEE)) << "nothing copied";
  capacity = 0;
  EXPECT_FALSE(blank->GetStoredText(nullptr, capacity, nullptr)) << "no buffer";
  // An exact fit is enough; no extra byte for a terminator is asked for.
  capacity = length;
  EXPECT_TRUE(blank->GetStoredText(buffer.data(), capacity, nullptr));
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), kFullText);

  // A null pointer is accepted even with a length of 10: the call succeeds and the archived status
  // from the earlier load stays.
  EXPECT_TRUE(blank->SetStoredText(nullptr, 10, &status)) << "no text leaves the blank as it is";
  EXPECT_EQ(blank->GetStatus(), blank::stArchived);
  // Length zero counts as no text as well. Had kDefaults been read, its 99.-1=2 would have
  // replaced the archived status checked next.
  EXPECT_TRUE(blank->SetStoredText(kDefaults.data(), 0, &status));
  EXPECT_EQ(blank->GetStatus(), blank::stArchived);
}

// The header carries a date and an hour, here 30 February 2024 at 10. Such a date must stop the
// load, not be moved to a neighbouring day.
TEST_F(OrderBlank, AnImpossibleHistoryHeaderFailsTheLoad) {
  const auto blank = ViewBlank();
  const std::string text = Lines({"H.Count=2", "H.0=H2024023110", "H.1=I0000x"});
  // The exception leaves SetStoredText, so a caller must be ready for it and cannot rely on the
  // returned bool alone. The class's stored-text summary answers the same header with an empty
  // string instead.
  EXPECT_THROW(blank->SetStoredText(text.data(), static_cast<std::int32_t>(text.size()), nullptr),
               blank::tHistoryError);
}

}  // namespace
}  // namespace pp::test
