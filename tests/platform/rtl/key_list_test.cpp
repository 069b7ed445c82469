/*
 * A tKeyList holds lines of key=value text, built from a string or through Set, and Text writes
 * them back with CR LF endings. The tests cover lookup, editing in place and the behaviour when a
 * key occurs more than once. Lines without an equals sign are kept, and keys and values are not
 * trimmed.
 */
#include "platform/rtl/key_list.h"

#include <gtest/gtest.h>

#include "platform/rtl/cp1251.h"

namespace {

using namespace pp::rtl;
using namespace pp::literals;

TEST(KeyList, FirstOccurrenceCountsAndKeysIgnoreCase) {
  const tKeyList list("0=5\r\nPriorService=X\r\npriorservice=Y\r\nF.0=NAME=value\r\nИмя=1\r\n"_cp);
  EXPECT_EQ(list.Get("PRIORSERVICE"), "X");
  // The split is at the first equals sign, so later ones belong to the value.
  EXPECT_EQ(list.Get("f.0"), "NAME=value");
  EXPECT_EQ(list.Get("ИМЯ"_cp), "1");
  EXPECT_TRUE(list.Contains("0"));
  EXPECT_FALSE(list.Contains("1"));
  // A missing key reads as empty text; Contains is what tells whether it is there.
  EXPECT_EQ(list.Get("1"), "");
}

// Setting an empty value deletes the key, so Set cannot leave a line with nothing after the equals
// sign. A replaced key keeps its place: 0=7 still comes before 2=x.
TEST(KeyList, SetReplacesAppendsAndEmptyRemoves) {
  tKeyList list;
  list.Set("0", "1");
  list.Set("1", "-1");
  list.Set("2", "x");
  list.Set("0", "7");  // replaced in place
  list.Set("1", "");   // removed
  list.Set("3", "");   // nothing to remove
  EXPECT_EQ(list.Text(), "0=7\r\n2=x\r\n");
  list.Remove("0");
  EXPECT_EQ(list.Text(), "2=x\r\n");
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.Key(0), "2");
  EXPECT_EQ(list.Value(0), "x");
}

TEST(KeyList, RemovingTheFirstOccurrenceUncoversTheNext) {
  tKeyList list("a=1\r\nb=2\r\nA=3\r\nno key\r\n");
  list.Remove("b");
  EXPECT_EQ(list.Get("a"), "1") << "lines after a removed one are still found";
  // This takes out a=1 alone, and A=3 then answers for the key.
  list.Remove("A");
  EXPECT_EQ(list.Get("a"), "3");
  list.Set("c", "4");
  // The remaining A=3 line is overwritten where it stands and takes the spelling of the call,
  // which is why a=5 comes first and c=4 last.
  list.Set("a", "5");
  EXPECT_EQ(list.Text(), "a=5\r\nno key\r\nc=4\r\n");
  list.Clear();
  EXPECT_FALSE(list.Contains("c"));
}

TEST(KeyList, ValuesAreTakenAsTheyStand) {
  const tKeyList list(" a = b \r\n");
  EXPECT_EQ(list.Get(" a "), " b ");
  EXPECT_EQ(list.Get("a"), "");
}

}  // namespace
