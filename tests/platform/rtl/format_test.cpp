/*
 * Format is driven from tables that pair a format string and arguments with the expected bytes.
 * ExpectAll runs the rows under the settings it is given, or the current ones, and turns an
 * exception into a failure of that row so that later rows still run. The money tests also change a
 * copy of the Russian settings, passing it directly or installing it through tSettingsScope. The
 * last test checks which calls raise and what the message says. Cyrillic literals carry the _cp
 * suffix because results are compared in code page 1251.
 */
#include "platform/rtl/format.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/cp1251.h"
#include "platform/rtl/errors.h"

namespace {

using namespace pp::rtl;
using namespace pp::literals;

struct tCase {
  std::string_view format;
  std::vector<tFormatArg> args;
  std::string expected;
};

// The default argument is evaluated at each call, so a caller inside a tSettingsScope would get
// the scope's settings rather than ones fixed at start-up.
void ExpectAll(const std::vector<tCase> &cases, const tFormatSettings &settings = Settings()) {
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.format));
    try {
      EXPECT_EQ(Format(c.format, std::span<const tFormatArg>(c.args), settings), c.expected);
    } catch (const std::exception &e) {
      ADD_FAILURE() << e.what();
    }
  }
}

// A separate string rather than an escape inside longer literals: in "\xA0234" the digits would be
// read as part of the hex escape.
const std::string kNbsp = "\xA0";

// Precision counts digits without the sign, width counts the whole text. With %5.3d, -7 becomes
// 007, then -007, then gets one blank to reach five. Neither cuts a longer number, as 12345 under
// %4d shows. A star takes its number from the argument just before the value, and the argument's
// type decides how many hex digits -1 has.
TEST(FormatIntegers, WidthPrecisionAndSign) {
  ExpectAll({
      {"%d", {42}, "42"},
      {"%D", {-42}, "-42"},
      {"%4d:%2.2d", {1, 5}, "   1:05"},
      {"%4d:%2.2d", {12345, 123}, "12345:123"},
      {"%.4d", {7}, "0007"},
      {"%.4d", {-7}, "-0007"},
      {"%5.3d", {-7}, " -007"},
      {"%-5d|", {42}, "42   |"},
      {"%*d", {5, 42}, "   42"},
      {"%-*d|", {4, 1}, "1   |"},
      {"%.*d", {3, 7}, "007"},
      {"%d", {std::int64_t{9000000000}}, "9000000000"},
      {"%u", {-1}, "4294967295"},
      {"%x", {-1}, "FFFFFFFF"},
      {"%x", {std::int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
      {"%8.8x", {255}, "000000FF"},
      {"%X", {0xabc}, "ABC"},
      {"%d%%", {50}, "50%"},
      {"Зависших объектов: %d"_cp, {3}, std::string("Зависших объектов: 3"_cp)},
  });
}

// An index moves the position for the directives after it: once %0:d has read argument 0, the next
// plain %d reads argument 1, which gives 10 20 10 20. Arguments may also be skipped, as 3725 is in
// the second row.
TEST(FormatIndexes, LaterDirectivesContinueAfterAnIndex) {
  ExpectAll({
      {"%d %d %0:d %d", {10, 20}, "10 20 10 20"},
      {"%1:d:%2:2.2d:%3:2.2d", {3725, 1, 2, 5}, "1:02:05"},
      {"%1:s %0:s %s", {"a", "b"}, "b a b"},
      {"%d", {1, 2, 3}, "1"},  // extra arguments are ignored
  });
}

// For text, precision is applied before width: %5.2s cuts abc to ab and then pads it with three
// blanks. Digits passed as text keep their point, since the decimal separator applies to numbers.
TEST(FormatText, PrecisionCutsWidthNever) {
  const std::string longText(40, 'x');
  ExpectAll({
      {"%s", {"abc"}, "abc"},
      {"%.3s", {"abcdef"}, "abc"},
      {"%-8s|", {"ab"}, "ab      |"},
      {"%-s|", {"ab"}, "ab|"},
      {"%32s", {longText}, longText},
      {"%5.2s|", {"abc"}, "   ab|"},
      {"%s", {'c'}, "c"},
      {"%-8s -> %s", {"123", "x"}, "123      -> x"},
      {"%-40s |%s-%s", {"l", "ПП"_cp, "x"}, "l" + std::string(39, ' ') + " |" + std::string("ПП"_cp) + "-x"},
      {"%s,%d", {"12.50000", 7}, "12.50000,7"},
  });
}

TEST(FormatFloats, FixedNumberExponentGeneral) {
  ExpectAll({
      {"%f", {1234.5}, "1234,50"},
      {"%.2f", {1.005}, "1,00"},
      {"%.2f", {0.125}, "0,13"},
      {"%.0f", {2.5}, "3"},
      {"%.3f", {-0.0001}, "0,000"},
      {"%n", {1234567.891}, "1" + kNbsp + "234" + kNbsp + "567,89"},
      {"%.0n", {999.5}, "1" + kNbsp + "000"},
      {"%e", {1234.5}, "1,23450000000000E+003"},
      {"%.3e", {-0.00012345}, "-1,23E-004"},
      {"%g", {0.1 + 0.2}, "0,3"},
      {"%g", {1234.5}, "1234,5"},
      {"%g", {0.0001}, "0,0001"},
      {"%10.1f|", {3.14159}, "       3,1|"},
      {"%f", {Currency::FromRaw(125000)}, "12,50"},
  });
}

// A Currency argument carries ten-thousandths, so raw -123456789 is -12345.6789 and rounds to -12
// 345,68 before grouping. As with %f, the minus goes when nothing but zeros is left.
TEST(FormatMoney, WorkstationCurrencyFormat) {
  ExpectAll({
      {"%m", {1234.5}, "1" + kNbsp + std::string("234,50 р."_cp)},
      {"%m", {-1234.5}, "-1" + kNbsp + std::string("234,50 р."_cp)},
      {"%m", {0.0}, std::string("0,00 р."_cp)},
      {"%.0m", {1234.5}, "1" + kNbsp + std::string("235 р."_cp)},
      {"%m %s", {-25.5, "RUB"}, std::string("-25,50 р. RUB"_cp)},
      {"%m", {-0.001}, std::string("0,00 р."_cp)},
      {"%m", {Currency::FromRaw(1250)}, std::string("0,13 р."_cp)},  // exact 0.125, half away from zero
      {"%m", {Currency::FromRaw(-123456789)}, "-12" + kNbsp + std::string("345,68 р."_cp)},
      {"%m", {1e20}, "1E20"},  // more integer digits than a double holds: scientific, no currency string
  });
}

TEST(FormatMoney, EveryCurrencyPattern) {
  tFormatSettings s = tFormatSettings::Russian();
  s.CurrencyString = "$";
  s.ThousandSeparator = ',';
  s.DecimalSeparator = '.';
  // The position in the table is the CurrencyFormat number, so the order of the strings is part of
  // what is tested.
  const char *positive[] = {"$1.50", "1.50$", "$ 1.50", "1.50 $"};
  for (int f = 0; f < 4; ++f) {
    s.CurrencyFormat = f;
    EXPECT_EQ(Format("%m", {1.5}, s), positive[f]);
  }
  // Indexed by NegCurrFormat in the same way: 0 uses brackets, 1 puts the minus before the symbol,
  // 2 between symbol and number. CurrencyFormat stays at 3 from the loop above, which shows that
  // the negative layout does not depend on it.
  const char *negative[] = {"($1.50)", "-$1.50",  "$-1.50",  "$1.50-",  "(1.50$)", "-1.50$",  "1.50-$",   "1.50$-",
                            "-1.50 $", "-$ 1.50", "1.50 $-", "$ 1.50-", "$ -1.50", "1.50- $", "($ 1.50)", "(1.50 $)"};
  for (int f = 0; f < 16; ++f) {
    s.NegCurrFormat = f;
    EXPECT_EQ(Format("%m", {-1.5}, s), negative[f]) << f;
  }
}

TEST(FormatMoney, ChangedDecimalSeparatorAppliesToLaterCalls) {
  tFormatSettings s = tFormatSettings::Russian();
  s.DecimalSeparator = '.';
  // It needs a name: an unnamed object would be destroyed at the end of this statement, before the
  // two calls that rely on it.
  const tSettingsScope scope(s);
  EXPECT_EQ(Format("%.5f", {12.5}), "12.50000");
  EXPECT_EQ(Format("%m", {2.0}), std::string("2.00 р."_cp));
}

TEST(FormatErrors, MismatchedOrMissingArgumentsRaise) {
  struct tBad {
    std::string_view format;
    std::vector<tFormatArg> args;
  };
  // Argument types are not converted: %.3f and %m refuse integers, %d refuses digits given as
  // text. Other rows lack an argument, point past the last one, or have no valid type letter, as
  // in the closing percent sign of 100%.
  const tBad cases[] = {
      {"%s", {42}},     {"%d", {1.5}}, {"%d", {"12"}},       {"%.3f", {2}}, {"%m", {std::int64_t{5}}},
      {"%d %d", {1}},   {"%d", {}},    {"%*d", {"x", 1}},    {"100%", {}},  {"%k", {1}},
      {"%3:d", {1, 2}}, {"%p", {1}},   {"%x", {Currency()}},
  };
  for (const auto &c : cases)
    EXPECT_THROW(Format(c.format, std::span<const tFormatArg>(c.args)), tFormatError) << c.format;
  // Both calls repeat rows of the table, which already demands the exception. Here the text is
  // compared: it quotes the whole format string and tells a mismatched argument from a missing
  // one.
  try {
    Format("%s", {42});
  } catch (const tFormatError &e) {
    EXPECT_STREQ(e.what(), "Format '%s' invalid or incompatible with argument");
  }
  try {
    Format("%d %d", {1});
  } catch (const tFormatError &e) {
    EXPECT_STREQ(e.what(), "No argument for format '%d %d'");
  }
}

}  // namespace
