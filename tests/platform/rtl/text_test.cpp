/*
 * Checks the string helpers for single-byte Windows-1251 text, mostly through tables of inputs and
 * expected results. Cyrillic texts carry the _cp suffix, so the cases compare bytes of that code
 * page and not UTF-8. The cases hold two families apart: the plain functions fold ASCII letters
 * alone, while those starting with Ansi also fold Cyrillic and compare in word order.
 */
#include "platform/rtl/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/rtl/cp1251.h"

namespace {

using namespace pp::literals;
using namespace pp::rtl;

TEST(CaseMapping, AnsiFormsCoverEveryCyrillicLetterOfTheCodePage) {
  struct tCase {
    std::string_view lower, upper;
  };
  const tCase cases[] = {
      {"абвгдежзийклмнопрстуфхцчшщъыьэюя"_cp, "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"_cp},
      {"ё"_cp, "Ё"_cp},
      {"ўієїґјѕђѓљњќћџ"_cp, "ЎІЄЇҐЈЅЂЃЉЊЌЋЏ"_cp},
      {"latin 123 №«»"_cp, "LATIN 123 №«»"_cp},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(AnsiUpperCase(c.lower), c.upper);
    EXPECT_EQ(AnsiLowerCase(c.upper), c.lower);
  }
  // Bytes without a case pair stay: the no-break space, the micro sign, 0x98.
  EXPECT_EQ(AnsiUpperCase("\xA0\xB5\x98"), "\xA0\xB5\x98");
}

TEST(CaseMapping, PlainFormsChangeAsciiOnly) {
  EXPECT_EQ(UpperCase("abc ПриВет"_cp), "ABC ПриВет"_cp);
  EXPECT_EQ(LowerCase("ABC ПриВет"_cp), "abc ПриВет"_cp);
}

TEST(Trimming, RemovesBytesUpToBlankButNotTheNoBreakSpace) {
  using namespace std::string_view_literals;
  struct tCase {
    std::string_view in, both, left, right;
  };
  // The first row holds a zero byte and therefore needs the sv suffix: a plain literal turned into
  // a string_view would end at that zero.
  const tCase cases[] = {
      {" \t\r\nab c\0 "sv, "ab c", "ab c\0 "sv, " \t\r\nab c"},
      {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},
      {"   ", "", "", ""},
      {"", "", "", ""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Trim(c.in), c.both);
    EXPECT_EQ(TrimLeft(c.in), c.left);
    EXPECT_EQ(TrimRight(c.in), c.right);
  }
}

TEST(Comparison, TextFormsFoldAsciiOnlyAndReturnTheByteDifference) {
  EXPECT_EQ(CompareText("abc", "ABC"), 0);
  EXPECT_TRUE(SameText("Key", "kEY"));
  EXPECT_FALSE(SameText("привет"_cp, "ПРИВЕТ"_cp));
  EXPECT_EQ(CompareText("a", "b"), -1);
  EXPECT_EQ(CompareText("ab", "a"), 1);
  // Folding goes to upper case: '_' is 0x5F and 'Z' 0x5A, so the result is positive; folded to
  // lower case, 'z' is 0x7A and the sign would flip.
  EXPECT_GT(CompareText("_", "z"), 0);  // '_' after the upper-cased letters
  EXPECT_EQ(CompareStr("a", "A"), 'a' - 'A');
}

TEST(Comparison, AnsiFormsFollowTheWordSortIgnoringCase) {
  EXPECT_TRUE(AnsiSameText("привет Ёж"_cp, "ПРИВЕТ ёЖ"_cp));
  EXPECT_FALSE(AnsiSameText("ab", "abc"));
  EXPECT_EQ(AnsiCompareText("Ключ"_cp, "КЛЮЧ"_cp), 0);
  // Symbols before digits, digits before Latin, Latin before Cyrillic; digits compare as characters.
  const std::vector<std::string_view> sorted = {" x",   "#1",   "10",   "9",    "a",    "B",   "z",
                                                "а"_cp, "Б"_cp, "е"_cp, "ё"_cp, "ж"_cp, "Я"_cp};
  for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
    EXPECT_LT(AnsiCompareText(sorted[i], sorted[i + 1]), 0) << i;
    EXPECT_GT(AnsiCompareText(sorted[i + 1], sorted[i]), 0) << i;
  }
  // The hyphen only breaks ties, so co-op stays beside coop instead of before every "cp".
  EXPECT_LT(AnsiCompareText("co-op", "cp"), 0);
  EXPECT_NE(AnsiCompareText("co-op", "coop"), 0);
  // Case decides only between texts that are otherwise equal: "abc" comes before "Abc", yet "Abc"
  // comes before "abd" because c and d already differ.
  EXPECT_LT(AnsiCompareStr("abc", "Abc"), 0);
  EXPECT_LT(AnsiCompareStr("Abc", "abd"), 0);
  EXPECT_EQ(AnsiCompareStr("Abc", "Abc"), 0);
}

TEST(Searching, PosAndCopyCountFromOne) {
  EXPECT_EQ(Pos("cd", "abcdcd"), 3u);
  // An empty search text gives 0, the same answer as a text that does not occur.
  EXPECT_EQ(Pos("", "abc"), 0u);
  EXPECT_EQ(Pos("C", "abc"), 0u);
  EXPECT_EQ(Copy("abcdef", 5, 10), "ef");
  // A start of 0 acts like 1, and a count past the end, as in the line above, is cut to what is
  // left.
  EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
  EXPECT_EQ(Copy("abcdef", 7, 1), "");
  EXPECT_EQ(Copy("abcdef", 2, -1), "");
}

}  // namespace
