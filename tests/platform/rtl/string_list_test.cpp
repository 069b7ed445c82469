/*
 * tStringList is exercised through its text forms, its sorted mode, its name=value view and plain
 * editing. Most tests fill a list, flatten it with ItemsOf and compare the order of the texts.
 * Object tags, pointers stored beside the texts, tell equal items apart where the order of
 * insertion matters. The free functions SplitCommaText and JoinCommaText are held to the same
 * tables as the list's own methods.
 */
#include "platform/rtl/string_list.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/rtl/errors.h"

namespace {

using namespace pp::rtl;
using namespace std::string_view_literals;
using tItems = std::vector<std::string>;

// Tags are left out, so tests that care about them compare Object separately.
tItems ItemsOf(const tStringList &list) {
  tItems items;
  for (const auto &item : list) items.push_back(item.text);
  return items;
}

TEST(StringListCommaText, ReadsItemsByThePlatformRules) {
  struct tCase {
    std::string_view text;
    tItems items;
  };
  // Blanks separate items as commas do, and blanks around a comma add nothing, so "a, ,b" has the
  // same three items as "a,,b". A comma at the very end adds an empty item, but not when a blank
  // follows it. The sv suffix keeps the text after the zero byte in the view, which shows that
  // reading stops there.
  const tCase cases[] = {
      {"a b,c", {"a", "b", "c"}},
      {"a,,b", {"a", "", "b"}},
      {"a, ,b", {"a", "", "b"}},
      {"\"a b\",c", {"a b", "c"}},
      {"\"a\"\"b\"", {"a\"b"}},
      {"a,", {"a", ""}},
      {"a, ", {"a"}},
      {",a", {"", "a"}},
      {"\"\"", {""}},
      {"\"abc", {"ab"}},
      {"\"a\"b", {"a", "b"}},
      {"  123 456,789", {"123", "456", "789"}},
      {"", {}},
      {"a\0b"sv, {"a"}},
  };
  for (const auto &c : cases) {
    tStringList list;
    list.SetCommaText(c.text);
    EXPECT_EQ(ItemsOf(list), c.items) << c.text;
    EXPECT_EQ(SplitCommaText(c.text), c.items) << c.text;
    // Read into two places: the first two items, and the count of all of them.
    std::array<std::string, 2> firstTwo;
    // The result counts items beyond the two places as well, so a caller can tell that some did
    // not fit.
    EXPECT_EQ(SplitCommaText(c.text, firstTwo), c.items.size()) << c.text;
    // With fewer than two items the unused places must come out empty.
    for (std::size_t k = 0; k < firstTwo.size(); ++k)
      EXPECT_EQ(firstTwo[k], k < c.items.size() ? c.items[k] : std::string()) << c.text;
  }
}

TEST(StringListCommaText, QuotesItemsThatNeedIt) {
  struct tCase {
    tItems items;
    std::string_view text;
  };
  // A tab needs quotes like a blank, while the byte 0xA0 does not. A single empty item is written
  // as two quotes, since plain empty text would read back as no items; two empty items need
  // nothing but the comma.
  const tCase cases[] = {
      {{"a", "b c", "d,e", "f\"g", "", "h"}, "a,\"b c\",\"d,e\",\"f\"\"g\",,h"},
      {{"tab\there", "\xA0"}, "\"tab\there\",\xA0"},
      {{""}, "\"\""},
      {{}, ""},
      {{"", ""}, ","},
  };
  for (const auto &c : cases) {
    tStringList list;
    for (const auto &item : c.items) list.Add(item);
    EXPECT_EQ(list.CommaText(), c.text);
    EXPECT_EQ(JoinCommaText(c.items), c.text);
    // And back: what was written reads as the same items.
    tStringList back;
    back.SetCommaText(list.CommaText());
    EXPECT_EQ(ItemsOf(back), c.items);
  }
}

TEST(StringListCommaText, OtherDelimiterAndQuote) {
  tStringList list;
  list.Delimiter = ';';
  list.QuoteChar = '\'';
  // A blank still separates items although the delimiter has changed, which is why d needs no
  // semicolon before it on input but gets one on output.
  list.SetDelimitedText("a;'b;c' d;'it''s'");
  EXPECT_EQ(ItemsOf(list), (tItems{"a", "b;c", "d", "it's"}));
  EXPECT_EQ(list.DelimitedText(), "a;'b;c';d;'it''s'");
  // Comma text disregards both fields: b;c and it's contain nothing that is special between commas
  // and double quotes.
  EXPECT_EQ(list.CommaText(), "a,b;c,d,it's");
}

TEST(StringListText, LinesEndWithCrLf) {
  struct tCase {
    std::string_view text;
    tItems items;
    std::string_view written;
  };
  // CR LF is one line end, but LF CR is two and leaves an empty line between them. The last line
  // gets an ending on output even if it had none.
  const tCase cases[] = {
      {"a\r\nb\r\n", {"a", "b"}, "a\r\nb\r\n"},
      {"a\nb\rc", {"a", "b", "c"}, "a\r\nb\r\nc\r\n"},
      {"a\n\rb", {"a", "", "b"}, "a\r\n\r\nb\r\n"},
      {"\r\n", {""}, "\r\n"},
      {"", {}, ""},
      {"a\0b\r\nc"sv, {"a"}, "a\r\n"},
  };
  for (const auto &c : cases) {
    tStringList list;
    list.SetText(c.text);
    EXPECT_EQ(ItemsOf(list), c.items);
    EXPECT_EQ(list.Text(), c.written);
  }
}

TEST(StringListSorted, DuplicatesAcceptedGoBeforeTheirEquals) {
  tStringList list;
  list.SetSorted(true);
  list.Duplicates = tStringList::tDuplicates::Accept;
  int tags[4] = {};
  list.Add("b", &tags[0]);
  list.Add("B", &tags[1]);
  list.Add("a", &tags[2]);
  list.Add("b", &tags[3]);
  // Step by step: b, then B b, then a B b, and the last b goes in front of both equals.
  EXPECT_EQ(ItemsOf(list), (tItems{"a", "b", "B", "b"}));
  EXPECT_EQ(list.Object(1), &tags[3]);  // the last one added
  EXPECT_EQ(list.Object(3), &tags[0]);  // the first one added
  std::size_t at = 0;
  EXPECT_TRUE(list.Find("B", at));
  EXPECT_EQ(at, 1u);
  EXPECT_FALSE(list.Find("c", at));
  // When nothing matches, the position is where the text would have to be inserted, here the end.
  EXPECT_EQ(at, 4u);
  EXPECT_EQ(list.IndexOf("A"), 0);
  // A caller's position or replacement could break the order, so a sorted list refuses both.
  EXPECT_THROW(list.Insert(0, "x"), tListError);
  EXPECT_THROW(list.Put(0, "x"), tListError);
}

TEST(StringListSorted, IgnoreKeepsTheFirstAndErrorRefuses) {
  // Duplicates is left untouched here, so the first part also fixes the default, which is to
  // ignore.
  tStringList list;
  list.SetSorted(true);
  EXPECT_EQ(list.Add("x"), 0u);
  EXPECT_EQ(list.Add("a"), 0u);
  EXPECT_EQ(list.Add("X"), 1u);  // ignored: the index of the existing item
  EXPECT_EQ(ItemsOf(list), (tItems{"a", "x"}));
  list.Duplicates = tStringList::tDuplicates::Error;
  EXPECT_THROW(list.Add("A"), tListError);
  EXPECT_EQ(list.Count(), 2u);
}

// Adding many items at once ends exactly as adding them one by one: the same order of equal items
// (told apart by their tags), and the same answer for duplicates refused or ignored.
TEST(StringListSorted, AddingManyAtOnceEndsAsAddingThemInTurn) {
  using tDup = tStringList::tDuplicates;
  struct tCase {
    const char *what;
    bool sorted;
    tDup duplicates;
    bool caseSensitive;
    tItems before, added;
  };
  const tCase cases[] = {
      {"equal names, the account list's case", true, tDup::Accept, false, {}, {"", "", "", "", ""}},
      {"equal without case", true, tDup::Accept, false, {"b", "B", "c"}, {"c", "B", "a", "b", "C", "b"}},
      {"already in order", true, tDup::Accept, false, {}, {"a", "b", "c", "d"}},
      {"in reverse order", true, tDup::Accept, false, {"e"}, {"d", "c", "b", "a"}},
      {"case-sensitive", true, tDup::Accept, true, {"b"}, {"B", "b", "a", "A", "b"}},
      {"Cyrillic and signs", true, tDup::Accept, false, {"\xC0"}, {"\xE0", "-a", "a", "\xB8", "\xA8", "\xC5"}},
      {"ignored duplicates", true, tDup::Ignore, false, {"b"}, {"B", "a", "A", "c"}},
      {"unsorted list", false, tDup::Accept, false, {"z"}, {"b", "a", "b"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Both lists start from the same state. The sort flag is set before the first Add, so the
    // starting items go through sorted insertion too.
    auto make = [&c] {
      tStringList list;
      list.SetCaseSensitive(c.caseSensitive);
      list.Duplicates = c.duplicates;
      list.SetSorted(c.sorted);
      for (const auto &text : c.before) list.Add(text);
      return list;
    };
    // Sized once and not grown afterwards, because the addresses of its elements serve as tags in
    // both lists.
    std::vector<int> tags(c.added.size());
    tStringList oneByOne = make();
    std::vector<tStringList::tItem> items;
    for (std::size_t i = 0; i < c.added.size(); ++i) {
      oneByOne.Add(c.added[i], &tags[i]);
      items.push_back({c.added[i], &tags[i]});
    }
    tStringList atOnce = make();
    atOnce.AddStrings(std::move(items));
    // Has to stop the test on a mismatch: the loop below uses the same index in both lists.
    ASSERT_EQ(ItemsOf(atOnce), ItemsOf(oneByOne));
    for (std::size_t i = 0; i < atOnce.Count(); ++i) EXPECT_EQ(atOnce.Object(i), oneByOne.Object(i)) << i;
  }
  tStringList refusing;
  refusing.SetSorted(true);
  refusing.Duplicates = tDup::Error;
  // The list is empty beforehand, so the clash is between two items of the same batch that differ
  // in case.
  EXPECT_THROW(refusing.AddStrings({{"a", nullptr}, {"A", nullptr}}), tListError);
}

TEST(StringListSorted, HistoryLinesSortByTimeStamp) {
  tStringList list;
  list.Duplicates = tStringList::tDuplicates::Accept;
  list.Add("20240115103742|b");
  list.Add("20240115093742|a");
  list.Add("20231231235959|z");
  list.Add("20240115093742|a");
  // Sorting is switched on after filling, so the items already present must be put in order. The
  // stamps have equal length with the year first, which makes text order the order of time. Both
  // identical lines survive.
  list.SetSorted(true);
  EXPECT_EQ(ItemsOf(list), (tItems{"20231231235959|z", "20240115093742|a", "20240115093742|a", "20240115103742|b"}));
}

TEST(StringListValues, NamesAndValuesSplitAtTheFirstEquals) {
  tStringList list;
  list.SetText("Key=1\r\nplain\r\nkey=2\r\na=b=c\r\n");
  EXPECT_EQ(list.Name(0), "Key");
  EXPECT_EQ(list.Name(1), "");
  EXPECT_EQ(list.ValueFromIndex(3), "b=c");
  EXPECT_EQ(list.Value("KEY"), "1");  // the first match, case ignored
  EXPECT_EQ(list.Value("missing"), "");
  EXPECT_EQ(list.Value(""), "");  // an item without '=' has no name to match
  EXPECT_EQ(list.IndexOfName("A"), 3);

  // Only the first match changes; key=2 keeps its value.
  list.SetValue("kEY", "9");
  EXPECT_EQ(list[0], "kEY=9");  // the name as spelled in the call
  list.SetValue("new", "x");
  EXPECT_EQ(list[4], "new=x");
  // An empty value deletes the first match, now kEY=9, and leaves the second one in place.
  list.SetValue("key", "");
  EXPECT_EQ(list.Text(), "plain\r\nkey=2\r\na=b=c\r\nnew=x\r\n");

  tStringList sorted;
  sorted.SetSorted(true);
  EXPECT_THROW(sorted.SetValue("a", "1"), tListError);
  EXPECT_EQ(sorted.Count(), 0u);  // refused before anything changed
}

TEST(StringListEditing, InsertDeleteAndTags) {
  tStringList list;
  int tag = 0;
  list.Add("a");
  list.Add("c");
  list.Insert(1, "b", &tag);
  EXPECT_EQ(ItemsOf(list), (tItems{"a", "b", "c"}));
  EXPECT_EQ(list.Object(1), &tag);
  EXPECT_EQ(list.Object(0), nullptr);
  list.Delete(0);
  // The tag moves down together with its item.
  EXPECT_EQ(list.Object(0), &tag);
  EXPECT_THROW(list.Delete(5), tListError);
  EXPECT_THROW(list.Insert(9, "x"), tListError);
  // The list now holds b and c, so the lookup ignoring case finds c at 1. The switch below affects
  // later lookups without touching the items.
  EXPECT_EQ(list.IndexOf("C"), 1);
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("C"), -1);
}

}  // namespace
