// The order window's texts: reading the ordered duration back, the duration and talk lines, money,
// the date and time fields, and the page the information panel draws.
#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/cp1251.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"
#include "windows/duration_text.h"
#include "windows/info_panel.h"
#include "windows/money_text.h"
#include "windows/order_time_text.h"

namespace pp::windows {
namespace {

// The literals in this source are UTF-8, while the texts under test are compared as CP1251 bytes,
// so anything with Cyrillic goes through here; pure ASCII literals can be passed as they are.
std::string Cp(std::string_view utf8) { return rtl::Utf8ToCp1251(utf8); }

TEST(DurationText, ReadsMinutesAndSecondsOrRefuses) {
  // Blank digits count as zero, but both unit letters must be present, and -1 marks a refusal. The
  // long minute values probe the 32-bit limit: 35791394 * 60 + 7 is exactly 2147483647, and one
  // second more is refused instead of wrapping.
  const struct {
    const char *text;
    std::int32_t seconds;
  } cases[] = {
      {"  5м.30с.", 330},     {"   м.  с.", 0},     {"120м. 0с.", 7200},   {"5м.", -1},   {"5.30с.", -1},
      {"xм.30с.", -1},        {"5м.3xс.", -1},     {"-1м.30с.", -1},      {"", -1},      {"0м.59с.", 59},
      {"35791394м.7с.", 2147483647}, {"35791394м.8с.", -1}, {"99999999999м.0с.", -1},
  };
  for (const auto &c : cases) EXPECT_EQ(ParseDuration(Cp(c.text)), c.seconds) << c.text;
}

TEST(DurationText, WritesTheFieldAndTheTalkLine) {
  // Minutes are right-aligned to four places: 330 seconds is 5 * 60 + 30. A negative duration
  // keeps the layout but leaves the digits blank.
  EXPECT_EQ(rtl::Cp1251ToUtf8(OrderedDurationText(330)), "   5м.30с.");
  EXPECT_EQ(rtl::Cp1251ToUtf8(OrderedDurationText(-1)), "    м.  с.");
  EXPECT_EQ(ParseDuration(OrderedDurationText(7265)), 7265) << "what is written reads back";
  // Here the seconds are padded with a zero, so 65 gives 1:05 and not 1: 5.
  EXPECT_EQ(rtl::Cp1251ToUtf8(MinutesSecondsText(65)), "   1:05с.");
  EXPECT_EQ(rtl::Cp1251ToUtf8(MinutesSecondsText(0)), "   0:00с.");
}

TEST(MoneyText, TwoDecimalsAndAPointWithoutPadding) {
  // Raw currency counts ten-thousandths, so 125000 / 10000 is 12.50.
  EXPECT_EQ(MoneyText(rtl::Currency::FromRaw(125000)), "12.50");
  EXPECT_EQ(MoneyText(rtl::Currency::FromRaw(0)), "0.00");
  EXPECT_EQ(MoneyText(rtl::Currency::FromRaw(-1'000'000)), "-100.00");
}

TEST(OrderTimeText, DateAndTimeFieldsReadBackOrRefuse) {
  rtl::tDateTime moment = 0;
  ASSERT_TRUE(rtl::TryEncodeDateTime(2024, 1, 5, 9, 7, 0, 0, moment));
  EXPECT_EQ(DateFieldText(moment), "05.01.2024");
  EXPECT_EQ(TimeFieldText(moment), "09:07");
  EXPECT_EQ(ReadDateField("05.01.2024"), rtl::EncodeDate(2024, 1, 5));
  // A blank may stand where a leading zero would.
  EXPECT_EQ(ReadDateField(" 5. 1.2024"), rtl::EncodeDate(2024, 1, 5));
  EXPECT_EQ(ReadTimeField(" 9:07"), rtl::EncodeTime(9, 7, 0, 0));
  // In turn: a day the month lacks, an unfilled field, a missing part, a surplus part and a
  // letter.
  for (const char *bad : {"31.02.2024", "  .  .    ", "5.1", "05.01.2024.1", "a5.01.2024"})
    EXPECT_FALSE(ReadDateField(bad)) << bad;
  for (const char *bad : {"24:00", "  :  ", "9", "09:60", "-1:05"}) EXPECT_FALSE(ReadTimeField(bad)) << bad;
}

constexpr std::string_view kPrefix =
    R"(<body scroll="no" color="black" bgcolor="#FFFFC0" style="scrollbar-3dlight-color:#FFFFC0;scrollbar-arrow-color:#FFFFC0;scrollbar-base-color:#FFFFC0;scrollbar-darkshadow-color:#FFFFC0;scrollbar-face-color:#FFFFC0;scrollbar-highlight-color:#FFFFC0;scrollbar-shadow-color:#FFFFC0;"  topmargin="3" leftmargin="5" rightmargin="0" bottommargin="0"><font face="serif,tahoma"><b>)";

TEST(InfoPanelHtml, PlainTextIsWrappedLineByLineAndAPagePassesUnchanged) {
  const std::string suffix = "</b></font></body>";
  EXPECT_EQ(InfoPanelHtml(""), std::string(kPrefix) + suffix);
  // The CR LF pair makes one break, the blanks around 10.00 are dropped, and the last line gets
  // its own break too.
  EXPECT_EQ(InfoPanelHtml(Cp("Баланс\r\n 10.00 ")), std::string(kPrefix) + Cp("Баланс") + "<br>10.00<br>" + suffix);
  EXPECT_EQ(InfoPanelHtml("a\nb\rc"), std::string(kPrefix) + "a<br>b<br>c<br>" + suffix);
  EXPECT_EQ(InfoPanelHtml("<BODY>x</BODY>"), std::string(kPrefix) + "<BODY>x</BODY><br>" + suffix)
      << "the test for the closing tag minds the case";
  EXPECT_EQ(InfoPanelHtml("<body>x</body>"), "<body>x</body>");
}

}  // namespace
}  // namespace pp::windows
