// The one-line summary of a stored blank (the host's list of stored orders).
#include <gtest/gtest.h>

#include <string>

#include "blank/category_list.h"
#include "tests/blank/order_blank_fixture.h"

namespace pp::test {
namespace {

// Runs stored order texts through the class's own summary call, without making a blank here, and
// pins the returned line. The result string starts as "stale", so a call that left it untouched
// could not pass, not even where an empty summary is expected.
std::string Summary(std::string_view utf8) {
  std::string text = "stale";
  blank::PPMTFClass().GetStoredTextSummary(Cp(utf8), text);
  return Utf8(text);
}

TEST_F(OrderBlank, SummaryOfOpenAndClosedBlanks) {
  const std::string order = "5=ТВЕРЬ\r\n6=812\r\n7=5551,5552\r\n12=4951234567,111\r\n18=84951234567\r\n19=88125551\r\n";
  EXPECT_EQ(Summary(order), "4951234567 -> ТВЕРЬ (5551)               |ПП")
      << "an open blank names the ordered numbers";
  // Status 5 switches to keys 18 and 19: 88125551 loses the 8 and the code 812 of key 6, leaving
  // 5551, while 84951234567 is shown whole.
  EXPECT_EQ(Summary("99.-1=5\r\n" + order), "84951234567 -> ТВЕРЬ (5551)              |ПП")
      << "an archived one the numbers its talk used, without the trunk prefix and code";
  EXPECT_EQ(Summary("99.-1=6\r\n5=ТВЕРЬ\r\n6=812\r\n12=111\r\n19=4955551\r\n"),
            "111      -> 4955551                      |ПП")
      << "a used number of another place stays as it is; the calling side without a used number";
  EXPECT_EQ(Summary("99.-1=5\r\n5=ТВЕРЬ\r\n7=5551\r\n12=1\r\n"), "1        -> ТВЕРЬ (5551)                 |ПП");
  EXPECT_EQ(Summary("4=2\r\n61=S2\r\n12=1\r\n"), "1        ->  ()                          |ПП-S2")
      << "no category names yet: the prior service";
  // Filling the shared list changes the suffix, so the prior-service case must run before this.
  // Category 2 then picks the third name, counted from 0.
  blank::CategoryNames()->SetCommaText(Cp("Обычный,Парольный,Служебный,Государ.,Вне_очереди"));
  EXPECT_EQ(Summary("4=2\r\n61=S2\r\n12=1\r\n"), "1        ->  ()                          |ПП-Служебный");
  EXPECT_EQ(Summary("4=9\r\n12=1\r\n"), "1        ->  ()                          |ПП");
  EXPECT_EQ(Summary("H.Count=1\r\nH.0=H2024023110\r\n"), "") << "a text that does not load";
}

}  // namespace
}  // namespace pp::test
