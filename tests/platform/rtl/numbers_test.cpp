/*
 * Conversions between numbers and text are checked for doubles and for Currency, a 64-bit count of
 * ten-thousandths. Output and input of doubles come first, then Currency from doubles, from text
 * and in arithmetic, and last the picture formats. The expected values pin down the rounding,
 * which differs by route: output rounds halves away from zero, while Currency parsing and Currency
 * products round them to even. Helpers supply settings that differ from the Russian ones, so that
 * a row shows which settings were used.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/rtl/cp1251.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/float_pattern.h"
#include "platform/rtl/float_text.h"

namespace {

using namespace pp::rtl;

tFormatSettings Dot() {
  tFormatSettings s = tFormatSettings::Russian();
  s.DecimalSeparator = '.';
  return s;
}

// UK-style money and separators; code page 1251 has no pound sign, so the dollar stands in.
tFormatSettings Uk() {
  // Builds on Dot, so the decimal point is already set and the remaining fields turn it into a
  // layout like $1,235.00.
  tFormatSettings s = Dot();
  s.ThousandSeparator = ',';
  s.CurrencyString = "$";
  s.CurrencyFormat = 0;
  s.NegCurrFormat = 1;
  return s;
}

TEST(FloatOutput, RoundsTheDecimalDigitsHalfAwayFromZero) {
  const tFormatSettings russian = tFormatSettings::Russian();
  const tFormatSettings uk = Uk();
  struct tCase {
    double value;
    tFloatFormat format;
    int precision, digits;
    std::string_view expected;
    const tFormatSettings *settings = nullptr;  // the workstation's when null
  };
  // Precision limits the significant digits first, and digits then sets the decimals. With 15
  // digits 12345678901.23456 becomes 12345678901.2346, and the fifth decimal is filled with a
  // zero. Rounding may carry into a new digit: 9.9999 at three digits is 10.0, written 1,00E+001.
  // The stored binary value counts, so 2.675, slightly below the tie, gives 2,67.
  const tCase cases[] = {
      {0.125, tFloatFormat::Fixed, 18, 2, "0,13"},
      {2.675, tFloatFormat::Fixed, 18, 2, "2,67"},
      {129809.495, tFloatFormat::Fixed, 18, 2, "129809,49"},
      {2.5, tFloatFormat::Fixed, 18, 0, "3"},
      {12.5, tFloatFormat::Fixed, 15, 5, "12,50000"},
      {12345678901.23456, tFloatFormat::Fixed, 15, 5, "12345678901,23460"},
      {-0.000001, tFloatFormat::Fixed, 15, 5, "0,00000"},
      {-3, tFloatFormat::Fixed, 15, 5, "-3,00000"},
      {1e20, tFloatFormat::Fixed, 15, 2, "1E20"},
      {0.00001, tFloatFormat::General, 15, 0, "1E-5"},
      {123456789012345680.0, tFloatFormat::General, 15, 0, "1,23456789012346E17"},
      {0.0, tFloatFormat::Exponent, 4, 2, "0,000E+00"},
      {9.9999, tFloatFormat::Exponent, 3, 3, "1,00E+001"},
      {0.1, tFloatFormat::Fixed, 18, 17, "0,10000000000000001"},  // 18 digits of the binary value
      // Exponent digits: at least 0..4, a larger request gives as many as the exponent needs.
      {-0.00001, tFloatFormat::General, 12, 4, "-1E-0005"},
      {-0.00001, tFloatFormat::General, 12, 5, "-1E-5"},
      {-0.00001, tFloatFormat::Exponent, 12, 5, "-1.00000000000E-5", &uk},
      {1.5, tFloatFormat::Exponent, 2, 4, "1,5E+0000"},
      {1.5, tFloatFormat::Exponent, 2, 18, "1,5E+0"},
      {1e20, tFloatFormat::Number, 15, 7, "1E20"},
      // Money, like Fixed and Number, turns scientific (and drops the currency string) once the
      // integer digits outnumber the precision.
      {1234.567, tFloatFormat::Currency, 4, 2, "$1,235.00", &uk},
      {1234.567, tFloatFormat::Currency, 2, 4, "1.2E0003", &uk},
      {-1234.567, tFloatFormat::Currency, 3, 2, "-1.23E03", &uk},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, c.settings ? *c.settings : russian), c.expected)
        << c.value << " " << c.precision << " " << c.digits;
  // The sum is not exactly 0.3 in binary; the excess lies beyond the digits that are written.
  EXPECT_EQ(FloatToStr(0.1 + 0.2), "0,3");
  EXPECT_EQ(FloatToStr(-1.5), "-1,5");
  EXPECT_EQ(FloatToStrF(12.5, tFloatFormat::Fixed, 15, 5, Dot()), "12.50000");
}

TEST(FloatParsing, AcceptsOnlyTheSettingsSeparator) {
  struct tCase {
    std::string_view text;
    std::optional<double> value;
  };
  // Blanks are allowed on both sides, a tab is not. Digits may be missing before or after the
  // separator but not on both sides, and an exponent mark needs digits. Thousands separators are
  // refused, and 1e400 fails because it exceeds the range of a double.
  const tCase cases[] = {
      {"1,5", 1.5},
      {"1.5", std::nullopt},
      {" -2,25 ", -2.25},
      {"1,5E2", 150},
      {"1e-2", 0.01},
      {"5,", 5},
      {",5", 0.5},
      {"", std::nullopt},
      {",", std::nullopt},
      {"1e", std::nullopt},
      {"1 000", std::nullopt},
      {"$10", std::nullopt},
      {"INF", std::nullopt},
      {"1,5\t", std::nullopt},
      {"1e400", std::nullopt},
      {"+7", 7},
  };
  for (const auto &c : cases) {
    double v = -1;
    EXPECT_EQ(TryStrToFloat(c.text, v), c.value.has_value()) << c.text;
    if (c.value) {
      EXPECT_DOUBLE_EQ(v, *c.value) << c.text;
    }
  }
  EXPECT_EQ(StrToFloatDef("x", 7), 7);
  EXPECT_DOUBLE_EQ(StrToFloat("1.5", Dot()), 1.5);
  // The same text passes one line above with Dot; here the current settings expect a comma.
  EXPECT_THROW(StrToFloat("1.5"), tConvertError);
}

TEST(CurrencyValue, FromDoubleScalesInExtendedPrecision) {
  struct tCase {
    double value;
    std::int64_t raw;
  };
  // Raw is the value times 10000, and the stored double decides the near ties. 0.00015 lies
  // slightly below its decimal value, so the product stays under 1.5 and gives 1; 0.00025 lies
  // slightly above, so it passes 2.5 and gives 3. Rounding the product too early could lose that
  // difference.
  const tCase cases[] = {
      {0.00005, 1}, {0.00025, 3}, {0.00015, 1}, {12.5, 125000}, {-1.5, -15000}, {0.1 + 0.2, 3000},
  };
  for (const auto &c : cases) EXPECT_EQ(Currency::FromDouble(c.value).Raw(), c.raw) << c.value;
  EXPECT_THROW(Currency::FromDouble(1e300), tConvertError);
  EXPECT_DOUBLE_EQ(Currency::FromRaw(125000).ToDouble(), 12.5);
}

TEST(CurrencyValue, FromTextIsExactWithTiesToEven) {
  struct tCase {
    std::string_view text;
    std::optional<std::int64_t> raw;
  };
  // Text has no binary error, so ties are real: 0.00015 is 1.5 units and goes to the even 2, where
  // the double gave 1. 0.00025 is 2.5 units and also gives 2, but 0.000251 is past the tie and
  // gives 3. The limits are those of the 64-bit count, and the exponent is applied before the
  // range is judged.
  const tCase cases[] = {
      {"0.00015", 2},
      {"0.00005", 0},
      {"0.00025", 2},
      {"0.000251", 3},
      {"-0.00015", -2},
      {"12.5", 125000},
      {"1.5E2", 1500000},
      {"922337203685477.5807", INT64_MAX},
      {"922337203685477.5808", std::nullopt},
      {"-922337203685477.5808", INT64_MIN},
      {"-922337203685477.5809", std::nullopt},
      {"9999999999999999999E-4", std::nullopt},
      {"0.0000000000000000000001", 0},
      {"12,5", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto &c : cases) {
    Currency v;
    EXPECT_EQ(TryStrToCurr(c.text, v, Dot()), c.raw.has_value()) << c.text;
    if (c.raw) {
      EXPECT_EQ(v.Raw(), *c.raw) << c.text;
    }
  }
}

TEST(CurrencyValue, ArithmeticAndText) {
  const Currency a = Currency::FromRaw(125000);
  EXPECT_EQ((a + a).Raw(), 250000);
  // 20 whole units are 200000 raw, and 125000 minus that is -75000.
  EXPECT_EQ((a - Currency::FromUnits(20)).Raw(), -75000);
  EXPECT_EQ((a * 3).Raw(), 375000);
  // The raw product is divided by 10000 again: 5 times 5000 is 25000, or 2.5 units. An integer
  // factor, as in the line above, needs no such division.
  EXPECT_EQ((Currency::FromRaw(5) * Currency::FromRaw(5000)).Raw(), 2);   // 2.5 to even
  EXPECT_EQ((Currency::FromRaw(15) * Currency::FromRaw(5000)).Raw(), 8);  // 7.5 to even
  // Overflow raises instead of wrapping to a negative amount.
  EXPECT_THROW(Currency::FromRaw(INT64_MAX) + Currency::FromRaw(1), tConvertError);
  EXPECT_EQ(CurrToStr(a), "12,5");
  EXPECT_EQ(CurrToStrF(a, tFloatFormat::Fixed, 2), "12,50");
  EXPECT_EQ(CurrToStrF(Currency::FromRaw(1250), tFloatFormat::Fixed, 2), "0,13");
  EXPECT_EQ(CurrToStr(Currency::FromRaw(INT64_MIN)), "-922337203685477,5808");
  EXPECT_LT(Currency::FromRaw(-1), Currency());
}

// Products pass through more than 64 bits before a currency product is scaled back; the sign, the
// ties and the range are decided on the whole product.
TEST(CurrencyValue, ProductsBeyondSixtyFourBits) {
  struct tCase {
    std::int64_t a, b;
    std::optional<std::int64_t> raw;  // nothing: out of range
  };
  // The first product is about 9.2e22, yet divided by 10000 it fits again, so an overflow check on
  // the raw product would refuse it wrongly. In the sixth row the quotient is exactly 2^64, whose
  // low 64 bits are zero: a result cut to 64 bits would look like a valid 0.
  const tCase cases[] = {
      {INT64_MAX, 10000, INT64_MAX},                            // times 1.0000
      {INT64_MIN, 10000, INT64_MIN},                            //
      {INT64_MIN, -10000, std::nullopt},                        // minus the lowest value
      {INT64_MAX, -10000, -INT64_MAX},                          //
      {3037000499LL, 30370004990000LL, 9223372030926249001LL},  // 303700.0499 * 3037000499
      {42949672960000LL, 4294967296LL, std::nullopt},           // 2^64 / 10000 * 2^32 / 10000
      {-15, 5000, -8},                                          // -7.5 to even
      {-25, 5000, -12},                                         // -12.5 to even
      {-25, -5000, 12},                                         //
      {INT64_MIN, 5000, INT64_MIN / 2},                         // half of the lowest value
      {INT64_MAX, 20000, std::nullopt},                         // twice the highest value
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " * " << c.b);
    if (c.raw) {
      EXPECT_EQ((Currency::FromRaw(c.a) * Currency::FromRaw(c.b)).Raw(), *c.raw);
    } else {
      EXPECT_THROW(Currency::FromRaw(c.a) * Currency::FromRaw(c.b), tConvertError);
    }
  }
  // Whole units and integer factors keep to the range as well.
  EXPECT_EQ(Currency::FromUnits(-922337203685477).Raw(), -9223372036854770000);
  // These units would need 9223372036854780000 raw, above the highest value 9223372036854775807.
  EXPECT_THROW(Currency::FromUnits(922337203685478), tConvertError);
  EXPECT_EQ((Currency::FromRaw(INT64_MIN + 1) * -1).Raw(), INT64_MAX);
  // The lowest value has no positive counterpart in 64 bits; one above it, in the previous line,
  // still has.
  EXPECT_THROW(Currency::FromRaw(INT64_MIN) * -1, tConvertError);
  EXPECT_THROW(-Currency::FromRaw(INT64_MIN), tConvertError);
  EXPECT_THROW(Currency::FromRaw(INT64_MIN) - Currency::FromRaw(1), tConvertError);
}

}  // namespace

namespace {

using namespace pp::rtl;

TEST(FloatPicture, PlaceholdersSectionsAndRounding) {
  const std::string nbsp = "\u00A0";  // the table is UTF-8, converted per case
  struct tCase {
    std::string_view picture;
    double value;
    std::string expected;
  };
  // A 0 prints a digit even when it is not needed, a # only when it is, and digits left of the
  // picture are not cut: 00 with 12345 stays 12345. Sections serve positive, negative and zero
  // values. The choice takes rounding into account, so 0.001 under two decimals uses the zero
  // section, and an empty negative section falls back to the first with a minus. E+ writes the
  // exponent's plus sign, E- leaves it out.
  const tCase cases[] = {
      {"0.00", 1234.5, "1234,50"},
      {"0.00", 0.125, "0,13"},
      {"0.00", 2.675, "2,67"},
      {"0.00", 129809.495, "129809,49"},
      {"0", 2.5, "3"},
      {"#,##0.00", 1234567.891, "1" + nbsp + "234" + nbsp + "567,89"},
      {"#,##0", 999.5, "1" + nbsp + "000"},
      {"0.##", 5, "5"},
      {"0.##", 5.1, "5,1"},
      {"0.0#", 5, "5,0"},
      {"000", 7, "007"},
      {"#", 0, ""},
      {"#0", 0, "0"},
      {"00", 12345, "12345"},
      {".00", 0.5, ",50"},
      {"0.00E+00", 1234.5, "1,23E+03"},
      {"0.0E-0", 0.00012, "1,2E-4"},
      {"0.0E-0", 12000, "1,2E4"},
      {"0.00;(0.00);'zero'", -1.5, "(1,50)"},
      {"0.00;(0.00);'zero'", 0.001, "zero"},
      {"0.00;;'zero'", -1.5, "-1,50"},
      {"0.00", -0.001, "0,00"},
      {"'Итого: '0.00 \"р.\"", 3, "Итого: 3,00 р."},
      {"", 0.1 + 0.2, "0,3"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FormatFloat(Utf8ToCp1251(c.picture), c.value), Utf8ToCp1251(c.expected)) << c.picture;
  EXPECT_EQ(FormatCurr("0.00", Currency::FromRaw(1250)), "0,13");
  // The literal is split after \xA0 because the digits that follow would otherwise extend the hex
  // escape.
  EXPECT_EQ(FormatCurr("#,##0.00", Currency::FromRaw(-123456789)),
            "-12\xA0"
            "345,68");
}

}  // namespace
