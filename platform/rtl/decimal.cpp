/*
 * Turns doubles and currency counts into text through a common digit string, tDecimal.
 * DecimalOfDouble or DecimalOfCurrency fills it, then the public AppendDecimal chooses the final
 * form, rounds once with RoundDecimal and writes the digits with the settings' separators. Because
 * rounding works on decimal digits, both sources follow the same rule. The helpers that write
 * digits expect a value already rounded and read missing positions as zeros, so trailing zeros
 * need not be stored.
 */
#include "platform/rtl/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/rtl/integers.h"

namespace pp::rtl {
namespace {

// Keeps the stored form unique: the last digit is never zero, and a value with no digits has
// exponent 0. The formatter tests count == 0 to recognise zero.
void StripTrailingZeros(tDecimal &d) {
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
  if (d.count == 0) d.exponent = 0;
}

}  // namespace

void RoundDecimal(tDecimal &d, int keep) {
  // Nothing to cut. Missing digits are not filled in here; DigitAt supplies them on output.
  if (keep >= d.count) return;
  // The first digit lies at least one place below the rounding position, so the value is under
  // half a unit: 0.05 with no decimals has exponent -1 and becomes 0.
  if (keep < 0) {
    d.count = 0;
    d.exponent = 0;
    return;
  }
  // The first dropped digit alone decides, which makes an exact half go away from zero. With
  // `keep` 0 this is the leading digit, so 0.7 with no decimals becomes 1.
  const bool up = d.digits[keep] >= '5';
  d.count = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') --i;
    // The carry ran past the first digit: 9.99 kept to two digits becomes the single digit 1 with
    // the exponent raised from 1 to 2, that is 10.
    if (i < 0) {
      d.digits[0] = '1';
      d.count = 1;
      ++d.exponent;
    } else {
      ++d.digits[i];
      // The nines passed over turn into zeros and are simply cut off: 1995 kept to three digits
      // becomes the digit 2 with exponent 4, that is 2000.
      d.count = i + 1;
    }
  }
  StripTrailingZeros(d);
}

namespace {

constexpr int kMaxExponentDigits = 4;

// Positions before the first or after the last stored digit read as zero, so callers may index
// freely.
char DigitAt(const tDecimal &d, int i) { return i >= 0 && i < d.count ? d.digits[i] : '0'; }

// The integer part with optional grouping, then `decimals` decimals.
void AppendFixedDigits(std::string &out, const tDecimal &d, int decimals, char thousands, char separator) {
  // A value below 1 still gets one integer digit, a zero.
  const int intDigits = d.exponent > 0 ? d.exponent : 1;
  for (int i = 0; i < intDigits; ++i) {
    // A separator goes where the digits still to come are a multiple of three: for 1234567 before
    // positions 1 and 4. A zero character turns grouping off.
    if (thousands != 0 && i > 0 && (intDigits - i) % 3 == 0) out += thousands;
    out += d.exponent > 0 ? DigitAt(d, i) : '0';
  }
  if (decimals > 0) {
    out += separator;
    // A negative exponent makes the first indexes negative, which yields the leading zeros: 0.05
    // is the digit 5 with exponent -1, so two decimals read positions -1 and 0 and give 05.
    for (int i = 0; i < decimals; ++i) out += DigitAt(d, d.exponent + i);
  }
}

void AppendExponentPart(std::string &out, int exponent, int minDigits, bool plus) {
  out += 'E';
  if (exponent < 0)
    out += '-';
  else if (plus)
    out += '+';
  AppendDecimal(out, static_cast<std::uint64_t>(std::abs(exponent)), minDigits);
}

// The number is built without a sign, and the layout places the minus or the parentheses. The
// caller must round first and clear `negative` for a zero, or a negative layout would be used for
// it.
void AppendMoney(std::string &out, const tDecimal &d, int decimals, const tFormatSettings &s) {
  std::string number;
  AppendFixedDigits(number, d, decimals, s.ThousandSeparator, s.DecimalSeparator);
  const std::string &cur = s.CurrencyString;
  if (!d.negative) {
    switch (s.CurrencyFormat) {
      case 0:
        out.append(cur).append(number);
        break;
      case 1:
        out.append(number).append(cur);
        break;
      case 2:
        out.append(cur).append(" ").append(number);
        break;
      // Also takes any setting outside the numbered cases, as does the default of the negative
      // layouts.
      default:
        out.append(number).append(" ").append(cur);
        break;
    }
    return;
  }
  switch (s.NegCurrFormat) {
    case 0:
      out.append("(").append(cur).append(number).append(")");
      break;
    case 1:
      out.append("-").append(cur).append(number);
      break;
    case 2:
      out.append(cur).append("-").append(number);
      break;
    case 3:
      out.append(cur).append(number).append("-");
      break;
    case 4:
      out.append("(").append(number).append(cur).append(")");
      break;
    case 5:
      out.append("-").append(number).append(cur);
      break;
    case 6:
      out.append(number).append("-").append(cur);
      break;
    case 7:
      out.append(number).append(cur).append("-");
      break;
    case 8:
      out.append("-").append(number).append(" ").append(cur);
      break;
    case 9:
      out.append("-").append(cur).append(" ").append(number);
      break;
    case 10:
      out.append(number).append(" ").append(cur).append("-");
      break;
    case 11:
      out.append(cur).append(" ").append(number).append("-");
      break;
    case 12:
      out.append(cur).append(" -").append(number);
      break;
    case 13:
      out.append(number).append("- ").append(cur);
      break;
    case 14:
      out.append("(").append(cur).append(" ").append(number).append(")");
      break;
    default:
      out.append("(").append(number).append(" ").append(cur).append(")");
      break;
  }
}

}  // namespace

tDecimal DecimalOfDouble(double value) {
  tDecimal d;
  if (std::isnan(value)) {
    d.special = tDecimal::tSpecial::NaN;
    return d;
  }
  d.negative = std::signbit(value);
  if (std::isinf(value)) {
    d.special = tDecimal::tSpecial::Inf;
    return d;
  }
  // Zero keeps an empty digit string. A negative zero still has its sign set here; the formatter
  // drops it.
  if (value == 0) return d;
  // 18 significant digits of the exact binary value, correctly rounded: "d.ddddddddddddddddde±x".
  char buf[40];
  // The absolute value keeps a minus sign out of the buffer. The longest result is 24 characters,
  // which leaves room for the terminator that atoi needs.
  const auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 17).ptr;
  *end = '\0';
  int n = 0;
  const char *p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') d.digits[n++] = *p;
  d.count = n;
  // The text has one digit before its point while tDecimal has none, hence the extra 1: 125 is
  // written as 1.25e+02 and stored as 125 with exponent 3.
  d.exponent = std::atoi(p + 1) + 1;
  StripTrailingZeros(d);
  return d;
}

tDecimal DecimalOfCurrency(std::int64_t raw) {
  tDecimal d;
  d.negative = raw < 0;
  // Negated as unsigned, because the lowest 64-bit value has no positive counterpart in the signed
  // type.
  const std::uint64_t magnitude = raw < 0 ? 0u - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
  if (magnitude == 0) {
    d.negative = false;
    return d;
  }
  std::string text;
  AppendDecimal(text, magnitude);
  for (const char c : text) d.digits[d.count++] = c;
  // The last four digits are decimals: raw 125000 has six digits, so the exponent is 2 and the
  // value 12.5; raw 5 gives exponent -3, that is 0.0005.
  d.exponent = static_cast<int>(text.size()) - 4;
  StripTrailingZeros(d);
  return d;
}

void AppendDecimal(std::string &out, tDecimal d, tFloatFormat format, int precision, int digits,
                   const tFormatSettings &s) {
  if (d.special != tDecimal::tSpecial::None) {
    if (d.special == tDecimal::tSpecial::NaN)
      out += "NAN";
    else
      out += d.negative ? "-INF" : "INF";
    return;
  }
  if (precision < 1) precision = 1;
  if (digits < 0) digits = 0;
  const bool fixedPoint =
      format == tFloatFormat::Fixed || format == tFloatFormat::Number || format == tFloatFormat::Currency;
  // Tested before rounding, so 999.9 with precision 3 and no decimals stays in fixed form and
  // prints 1000. A Fixed request for 1234567 with precision 3 and two digits turns into 1,23E06.
  if (fixedPoint && d.exponent > precision) format = tFloatFormat::General;
  // From here on a scientific form reads `digits` as its least number of exponent digits, which only
  // goes up to 4: a larger request asks for none.
  const bool scientific = format == tFloatFormat::Exponent || format == tFloatFormat::General;
  if (scientific && digits > kMaxExponentDigits) digits = 0;
  switch (format) {
    case tFloatFormat::Fixed:
    case tFloatFormat::Number:
    case tFloatFormat::Currency: {
      // Counts the digits before the point plus the wanted decimals: a currency value of 12.345
      // with two decimals keeps 2 + 2 digits and gives 12,35. If `precision` is the smaller limit,
      // the remaining decimals print as zeros.
      RoundDecimal(d, std::min(precision, d.exponent + digits));
      // Must follow the rounding: -0.004 with two decimals loses its only digit and prints 0,00
      // without a minus.
      if (d.count == 0) d.negative = false;
      if (format == tFloatFormat::Currency) {
        AppendMoney(out, d, digits, s);
        return;
      }
      if (d.negative) out += '-';
      AppendFixedDigits(out, d, digits, format == tFloatFormat::Number ? s.ThousandSeparator : 0, s.DecimalSeparator);
      return;
    }
    case tFloatFormat::Exponent: {
      RoundDecimal(d, precision);
      if (d.count == 0) d.negative = false;
      if (d.negative) out += '-';
      out += DigitAt(d, 0);
      if (precision > 1) {
        out += s.DecimalSeparator;
        for (int i = 1; i < precision; ++i) out += DigitAt(d, i);
      }
      // The form has one digit before the point, so its exponent is one less than the stored one;
      // zero is written with exponent 0.
      AppendExponentPart(out, d.count == 0 ? 0 : d.exponent - 1, digits, true);
      return;
    }
    case tFloatFormat::General: {
      RoundDecimal(d, precision);
      if (d.count == 0) {
        out += '0';
        return;
      }
      if (d.negative) out += '-';
      // Tested after rounding, which can raise the exponent. 0.0001 has exponent -3 and prints in
      // full, while 0.00001 has -4 and prints as 1E-5.
      if (d.exponent > precision || d.exponent < -3) {
        out += d.digits[0];
        if (d.count > 1) {
          out += s.DecimalSeparator;
          out.append(d.digits + 1, static_cast<std::size_t>(d.count - 1));
        }
        AppendExponentPart(out, d.exponent - 1, digits, false);
        return;
      }
      // Writes just the decimals that are stored: 12.5 has three digits and exponent 2, so one
      // decimal; a whole number such as 1200 gets none and no separator.
      AppendFixedDigits(out, d, std::max(0, d.count - d.exponent), 0, s.DecimalSeparator);
      return;
    }
  }
}

}  // namespace pp::rtl
