#include "platform/rtl/currency.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/errors.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/uint128.h"

namespace pp::rtl {
namespace {

[[noreturn]] void ThrowOverflow() { throw tConvertError("Currency value out of range"); }

constexpr std::uint64_t kInt64Magnitude = std::uint64_t{1} << 63;  // |INT64_MIN|

std::uint64_t Magnitude(std::int64_t v) {
  return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// The signed 64-bit value of a sign and a 128-bit magnitude, or false when it lies outside.
bool TrySigned(bool negative, tUint128 magnitude, std::int64_t &value) {
  if (magnitude.high != 0 || magnitude.low > (negative ? kInt64Magnitude : kInt64Magnitude - 1)) return false;
  // Two's complement wraps 2^63 to INT64_MIN, which is exactly the one negative magnitude past INT64_MAX.
  value = static_cast<std::int64_t>(negative ? std::uint64_t{0} - magnitude.low : magnitude.low);
  return true;
}

std::int64_t Checked(bool negative, tUint128 magnitude) {
  std::int64_t value = 0;
  if (!TrySigned(negative, magnitude, value)) ThrowOverflow();
  return value;
}

// a·b exactly.
std::int64_t CheckedProduct(std::int64_t a, std::int64_t b) {
  return Checked((a < 0) != (b < 0), MultiplyWide(Magnitude(a), Magnitude(b)));
}

}  // namespace

Currency Currency::FromUnits(std::int64_t units) { return Currency(CheckedProduct(units, 10000)); }

Currency Currency::FromDouble(double value) {
  // Extended precision, as the platform scales on the FPU; llrintl rounds ties to even.
  const long double scaled = static_cast<long double>(value) * 10000.0L;
  if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0L || scaled < -9223372036854775808.0L) ThrowOverflow();
  return Currency(std::llrintl(scaled));
}

Currency operator+(Currency a, Currency b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a.raw_, b.raw_, &sum)) ThrowOverflow();
  return Currency(sum);
}

Currency operator-(Currency a, Currency b) {
  std::int64_t difference = 0;
  if (__builtin_sub_overflow(a.raw_, b.raw_, &difference)) ThrowOverflow();
  return Currency(difference);
}

Currency Currency::operator-() const { return Currency() - *this; }
Currency operator*(Currency a, std::int64_t n) { return Currency(CheckedProduct(a.raw_, n)); }

Currency operator*(Currency a, Currency b) {
  // The magnitude of a·b / 10000, rounded to nearest with ties to even.
  std::uint32_t rest = 0;
  tUint128 quotient = DivideWide(MultiplyWide(Magnitude(a.raw_), Magnitude(b.raw_)), 10000, rest);
  if (rest > 5000 || (rest == 5000 && (quotient.low & 1) != 0)) quotient = Increment(quotient);
  return Currency(Checked((a.raw_ < 0) != (b.raw_ < 0), quotient));
}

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
  // At most 19 digits: below 10^19, which an unsigned 64-bit number holds, rounding up included.
  std::uint64_t whole = 0;
  for (long i = 0; i < keep; ++i) whole = whole * 10 + (digits[static_cast<std::size_t>(i)] - '0');
  for (long i = 0; i < shift; ++i) whole *= 10;
  if (keep < length && length + shift >= 0) {  // else every digit lies below the first dropped place
    // The dropped digits decide: above half up, below down, exactly half to the even neighbour.
    const char firstDropped = digits[static_cast<std::size_t>(keep)];
    const bool restNonZero = digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) != std::string::npos;
    if (firstDropped > '5' || (firstDropped == '5' && (restNonZero || whole % 2 != 0))) ++whole;
  }
  std::int64_t raw = 0;
  if (!TrySigned(negative, tUint128{0, whole}, raw)) return false;
  value = Currency::FromRaw(raw);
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
