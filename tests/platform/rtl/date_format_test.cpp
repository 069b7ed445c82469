/*
 * Formats mostly one fixed moment with many pictures and compares the bytes, which are CP1251 for
 * the Russian month and day names. The later tests pass changed settings to show that separators
 * and named pictures are taken from them.
 */
#include "platform/rtl/date_format.h"

#include <gtest/gtest.h>

#include "platform/rtl/cp1251.h"

namespace {

using namespace pp::rtl;
using namespace pp::literals;

// 15 Jan 2024 09:05:07.045, a Monday.
const tDateTime kMoment = 45306 + (9 * 3600000 + 5 * 60000 + 7045) / 86400000.0;

TEST(FormatDateTime, ThePlatformsPictures) {
  struct tCase {
    std::string_view picture;
    tDateTime value;
    std::string expected;
  };
  // mm means minutes right after an hour and the month elsewhere: hh:mm gives 09:05, nn:mm gives
  // 05:01. An am/pm mark later in the picture turns the hour before it to the 12-hour form, so
  // 21:05 becomes 09:05 PM. A value just below 1 rounds to the next midnight, 00:00:00.
  const tCase cases[] = {
      {"DD.MM.YYYY HH:NN", kMoment, "15.01.2024 09:05"},
      {"dd.mm.yyyy hh:nn", kMoment, "15.01.2024 09:05"},
      {"YYYYMMDDHHNNSS", kMoment, "20240115090507"},
      {"DD MMMM YYYY", kMoment, std::string("15 Январь 2024"_cp)},
      {"dddddd", kMoment, std::string("15 Январь 2024 г."_cp)},
      {"ddddd", kMoment, "15.01.2024"},
      {"c", kMoment, "15.01.2024 9:05:07"},
      {"", kMoment, "15.01.2024 9:05:07"},
      {"c", 45306, "15.01.2024"},
      {"d/m/yy", kMoment, "15.1.24"},
      {"y", kMoment, "24"},
      {"yyy", kMoment, "2024"},
      {"hh:nn:ss.zzz", kMoment, "09:05:07.045"},
      {"z|zz", kMoment, "45|045"},
      {"h:n:s", kMoment, "9:5:7"},
      {"\"dd\" 'mm' dd", kMoment, "dd mm 15"},
      {"hh:nn am/pm", kMoment, "09:05 am"},
      {"hh:nn AM/PM", kMoment + 0.5, "09:05 PM"},
      {"h a/p", kMoment + 0.5, "9 p"},
      {"hh ampm|", kMoment + 0.5, "09 |"},
      {"hh:mm", kMoment, "09:05"},
      {"hh mm", kMoment, "09 05"},
      {"h\"ч\"mm"_cp, kMoment, std::string("9ч05"_cp)},
      {"nn:mm", kMoment, "05:01"},
      {"mmm ddd dddd", kMoment, std::string("янв Пн понедельник"_cp)},
      {"t|tt", kMoment, "9:05|9:05:07"},
      {"\"unclosed", kMoment, "unclosed"},
      {"x-#", kMoment, "x-#"},
      {"  HH:NN:SS ", kMoment, "  09:05:07 "},
      {"\"%sLogs\\\"YYYY\"_\"MM\"_\"DD\"\\\"HH\"_%s.log\"", kMoment, "%sLogs\\2024_01_15\\09_%s.log"},
      {"\"Разговор %4d:%2.2dс. \"DD\".\"MM\".\"YYYY HH\":\"NN"_cp, kMoment,
       std::string("Разговор %4d:%2.2dс. 15.01.2024 09:05"_cp)},
      {"YYYYMMDDHHNNSS", 0, "18991230000000"},
      {"hh:nn:ss", 0.99999999999, "00:00:00"},
  };
  for (const auto &c : cases) EXPECT_EQ(FormatDateTime(c.picture, c.value), c.expected) << c.picture;
}

TEST(FormatDateTime, SeparatorsComeFromTheSettings) {
  tFormatSettings s = tFormatSettings::Russian();
  // In a picture / and : stand for the configured separators, so the same picture now yields - and
  // . in their places.
  s.DateSeparator = '-';
  s.TimeSeparator = '.';
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", kMoment, s), "15-01-2024 09.05");
}

}  // namespace

namespace {

TEST(FormatDateTime, NamedPicturesExpandOneLevelOnly) {
  pp::rtl::tFormatSettings s = pp::rtl::tFormatSettings::Russian();
  // ddddd expands to this text, where dd.mm gives 15.01 and the inner c gives nothing. The tt
  // below names itself and would expand forever without the limit.
  s.ShortDateFormat = "dd.mm c";  // names a picture in turn: not expanded
  s.LongTimeFormat = "tt";
  EXPECT_EQ(pp::rtl::FormatDateTime("ddddd|tt", kMoment, s), "15.01 |");
}

}  // namespace
