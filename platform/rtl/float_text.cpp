/*
 * Converts doubles to text and back with the separator taken from the settings. Output goes
 * through the decimal conversion. Input passes two stages: ScanDecimalText checks the grammar and
 * reduces the text to bare digits and a power of ten, then TryStrToFloat rebuilds a separator-free
 * number for from_chars. The raising and defaulting variants rest on TryStrToFloat, which leaves
 * its result untouched on failure.
 */
#include "platform/rtl/float_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/rtl/errors.h"

namespace pp::rtl {

std::string FloatToStr(double value, const tFormatSettings &settings) {
  return FloatToStrF(value, tFloatFormat::General, 15, 0, settings);
}

// Both counts are capped at 18 from above; values below the range are passed on unchanged.
std::string FloatToStrF(double value, tFloatFormat format, int precision, int digits, const tFormatSettings &settings) {
  std::string out;
  AppendDecimal(out, DecimalOfDouble(value), format, std::min(precision, 18), std::min(digits, 18), settings);
  return out;
}

// "1,25E3" gives the digits "125" and exponent10 = 3 - 2 = 1. On failure `negative` and `digits`
// may already be overwritten, while exponent10 is set on success alone.
bool ScanDecimalText(std::string_view text, char separator, bool &negative, std::string &digits, long &exponent10) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  digits.clear();
  long fraction = 0;
  bool seenSeparator = false;
  for (; i < n; ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digits += text[i];
      if (seenSeparator) ++fraction;
    } else if (text[i] == separator && !seenSeparator) {
      seenSeparator = true;
    } else {
      break;
    }
  }
  if (digits.empty()) return false;
  long exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool minus = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) minus = text[i++] == '-';
    const std::size_t start = i;
    // The value stops growing once it has six digits, so a long run cannot overflow; the remaining
    // digits are still consumed.
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    if (i == start) return false;
    if (minus) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return false;
  exponent10 = exponent - fraction;
  return true;
}

bool TryStrToFloat(std::string_view text, double &value, const tFormatSettings &settings) {
  bool negative = false;
  std::string digits;
  long exponent10 = 0;
  if (!ScanDecimalText(text, settings.DecimalSeparator, negative, digits, exponent10)) return false;
  // from_chars is independent of the C locale and rounds correctly.
  digits += 'e';
  digits += std::to_string(exponent10);
  double parsed = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  if (result.ec == std::errc::result_out_of_range) {
    // Too small to hold counts as zero; too large is no value.
    const auto leadingZeros = static_cast<long>(std::min(digits.find_first_not_of('0'), digits.size()));
    // from_chars reports both extremes with one code, so the position of the leading digit
    // decides: 1E400 gives 1 + 400 and fails, 1E-400 gives 1 - 400 and becomes zero.
    const auto significant = static_cast<long>(digits.find('e')) - leadingZeros;
    if (significant + exponent10 > 0) return false;
    parsed = 0;
  } else if (result.ec != std::errc() || !std::isfinite(parsed)) {
    return false;
  }
  value = negative ? -parsed : parsed;
  return true;
}

double StrToFloat(std::string_view text, const tFormatSettings &settings) {
  double value = 0;
  if (!TryStrToFloat(text, value, settings))
    throw tConvertError("'" + std::string(text) + "' is not a valid floating point value");
  return value;
}

double StrToFloatDef(std::string_view text, double def, const tFormatSettings &settings) {
  double value = 0;
  return TryStrToFloat(text, value, settings) ? value : def;
}

}  // namespace pp::rtl
