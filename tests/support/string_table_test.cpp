/*
 * Checks the table of numbered interface texts: its built-in content, the replacing of single
 * entries, its index limits and its clearing. The table is state shared by the tests, so the
 * fixture loads the built-in texts both before and after each one. Valid indexes run from 1 to
 * 100, and unused entries inside that range are empty texts, not errors.
 */
#include "support/string_table.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/rtl/cp1251.h"

namespace {

using namespace pp::literals;
using namespace pp::support;

class StringTable : public ::testing::Test {
 protected:
  void SetUp() override { LoadTableDefaults(); }
  void TearDown() override { LoadTableDefaults(); }
};

TEST_F(StringTable, StartsWithTheBuiltInTextsInCodePage1251) {
  EXPECT_EQ(TableText(1), "Кредит"_cp);
  EXPECT_EQ(TableText(6), "%4d:%2.2dс."_cp);
  EXPECT_EQ(TableText(kTextButtonYes), "\xC4\xE0");  // "Да": one byte per letter
  EXPECT_EQ(TableText(kTextButtonOk), "OK");
  EXPECT_EQ(TableText(kTextButtonHelp), "&Справка"_cp);
  EXPECT_EQ(TableText(94), "Неизвестная ошибка тарификации! Индекс базы %d. Код: %d(0x%x)"_cp);
  EXPECT_EQ(TableText(100), "Конференц-связь"_cp);
  int filled = 0;
  for (int i = kFirstTableText; i <= kLastTableText; ++i) {
    const bool empty = TableText(i).empty();
    const bool shouldBeEmpty = (i >= 15 && i <= 49) || (i >= 95 && i <= 99);
    EXPECT_EQ(empty, shouldBeEmpty) << "entry " << i;
    filled += empty ? 0 : 1;
  }
  // 100 entries less the 35 from 15 to 49 and the 5 from 95 to 99.
  EXPECT_EQ(filled, 60);
}

TEST_F(StringTable, ReplacingOneEntryLeavesTheOthers) {
  // The replacement goes in through kTextButtonOk and is read back as 56, which ties the constant
  // to its number.
  ReplaceTableText(kTextButtonOk, "Хорошо"_cp.data());
  EXPECT_EQ(TableText(56), "Хорошо"_cp);
  for (int i = kFirstTableText; i <= kLastTableText; ++i) {
    if (i == 56) continue;
    EXPECT_EQ(TableText(i), DefaultTableText(i)) << "entry " << i;
  }
  // A later load of the built-in texts takes the replacement back.
  LoadTableDefaults();
  EXPECT_EQ(TableText(56), "OK");
}

TEST_F(StringTable, HasNoEntryZeroOrHundredAndOne) {
  // 0 and 101 lie just outside the range. Reading, replacing and asking for the default must each
  // refuse them, and the entries at both ends must stay as they were.
  for (int index : {0, 101, -1}) {
    EXPECT_THROW(TableText(index), std::out_of_range) << index;
    EXPECT_THROW(ReplaceTableText(index, "x"), std::out_of_range) << index;
    EXPECT_THROW(DefaultTableText(index), std::out_of_range) << index;
  }
  EXPECT_EQ(TableText(1), "Кредит"_cp);
  EXPECT_EQ(TableText(100), "Конференц-связь"_cp);
}

TEST_F(StringTable, ClearingEmptiesEveryEntry) {
  ClearTable();
  for (int i = kFirstTableText; i <= kLastTableText; ++i) EXPECT_TRUE(TableText(i).empty()) << i;
}

}  // namespace
