#include "platform/rtl/currency.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/errors.h"
#include "platform/rtl/float_text.h"

namespace pp::rtl {
namespace {

// Wide enough for a product of two currency values; a GCC/Clang extension on 64-bit targets.
__extension__ typedef __int128 tInt128;

[[noreturn]] void ThrowOverflow() { throw tConvertError("Currency value out of range"); }

std::int64_t Checked(tInt128 v) {
  if (v > INT64_MAX || v < INT64_MIN) ThrowOverflow();
  return static_cast<std::int64_t>(v);
}

// Rounds n / 10000 to nearest, ties to even.
tInt128 DivideTiesToEven(tInt128 n) {
  tInt128 q = n / 10000, r = n % 10000;
  if (r < 0) r = -r;
  const bool negative = n < 0;
  if (r > 5000 || (r == 5000 && (q % 2) != 0)) q += negative ? -1 : 1;
  return q;
}

}  // namespace

Currency Currency::FromUnits(std::int64_t units) { return Currency(Checked(tInt128{units} * 10000)); }

Currency Currency::FromDouble(double value) {
  // Extended precision, as the platform scales on the FPU; llrintl rounds ties to even.
  const long double scaled = static_cast<long double>(value) * 10000.0L;
  if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0L || scaled < -9223372036854775808.0L) ThrowOverflow();
  return Currency(std::llrintl(scaled));
}

Currency operator+(Currency a, Currency b) { return Currency(Checked(tInt128{a.raw_} + b.raw_)); }
Currency operator-(Currency a, Currency b) { return Currency(Checked(tInt128{a.raw_} - b.raw_)); }
Currency Currency::operator-() const { return Currency(Checked(-tInt128{raw_})); }
Currency operator*(Currency a, std::int64_t n) { return Currency(Checked(tInt128{a.raw_} * n)); }
Currency operator*(Currency a, Currency b) { return Currency(Checked(DivideTiesToEven(tInt128{a.raw_} * b.raw_))); }

bool TryStrToCurr(std::string_view text, Currency &value, const tFormatSettings &settings) {
  bool negative = false;
  std::string digits;
  long exponent10 = 0;
  if (!ScanDecimalText(text, settings.DecimalSeparator, negative, digits, exponent10)) return false;
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    value = Currency();
    return true;
  }
  digits.erase(0, first);
  const long shift = exponent10 + 4;  // ten-thousandths
  const long length = static_cast<long>(digits.size());
  if (length + shift > 19) return false;
  const long keep = std::max(0L, length + std::min(shift, 0L));
  tInt128 whole = 0;
  for (long i = 0; i < keep; ++i) whole = whole * 10 + (digits[static_cast<std::size_t>(i)] - '0');
  for (long i = 0; i < shift; ++i) whole *= 10;
  if (keep < length && length + shift >= 0) {  // else every digit lies below the first dropped place
    // The dropped digits decide: above half up, below down, exactly half to the even neighbour.
    const char firstDropped = digits[static_cast<std::size_t>(keep)];
    const bool restNonZero = digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) != std::string::npos;
    if (firstDropped > '5' || (firstDropped == '5' && (restNonZero || whole % 2 != 0))) ++whole;
  }
  if (negative) whole = -whole;
  if (whole > INT64_MAX || whole < INT64_MIN) return false;
  value = Currency::FromRaw(static_cast<std::int64_t>(whole));
  return true;
}

Currency StrToCurr(std::string_view text, const tFormatSettings &settings) {
  Currency value;
  if (!TryStrToCurr(text, value, settings))
    throw tConvertError("'" + std::string(text) + "' is not a valid floating point value");
  return value;
}

Currency StrToCurrDef(std::string_view text, Currency def, const tFormatSettings &settings) {
  Currency value;
  return TryStrToCurr(text, value, settings) ? value : def;
}

std::string CurrToStr(Currency value, const tFormatSettings &settings) {
  std::string out;
  AppendDecimal(out, DecimalOfCurrency(value.Raw()), tFloatFormat::General, 19, 0, settings);
  return out;
}

std::string CurrToStrF(Currency value, tFloatFormat format, int digits, const tFormatSettings &settings) {
  std::string out;
  AppendDecimal(out, DecimalOfCurrency(value.Raw()), format, 19, digits, settings);
  return out;
}

}  // namespace pp::rtl
