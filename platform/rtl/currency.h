// The fixed-point currency of the run time: a signed 64-bit count of ten-thousandths of the currency
// unit (1.00 is 10000), the form money is kept and added in. It becomes a double only where a block
// or an output asks for one.
//
// From a double the value is scaled by 10000 in extended precision and rounded to nearest, ties to
// even, as the platform's FPU does (0.00005 gives 1, 0.00025 gives 3). From decimal text the digits
// are read exactly and rounded ties to even (0.00015 gives 2, 0.00005 gives 0). Output takes the
// exact digits and rounds half away from zero (0.125 with two decimals gives 0,13). Addition,
// subtraction and multiplication by an integer are exact; out-of-range results raise tConvertError.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/decimal.h"
#include "platform/rtl/settings.h"

namespace pp::rtl {

class Currency {
 public:
  constexpr Currency() = default;
  static constexpr Currency FromRaw(std::int64_t raw) { return Currency(raw); }
  // Whole currency units.
  static Currency FromUnits(std::int64_t units);
  // Raises tConvertError for NaN, infinity or a value outside the range.
  static Currency FromDouble(double value);
  constexpr std::int64_t Raw() const { return raw_; }
  double ToDouble() const { return static_cast<double>(raw_) / 10000.0; }

  friend constexpr auto operator<=>(Currency, Currency) = default;
  friend Currency operator+(Currency a, Currency b);
  friend Currency operator-(Currency a, Currency b);
  Currency operator-() const;
  Currency &operator+=(Currency b) { return *this = *this + b; }
  Currency &operator-=(Currency b) { return *this = *this - b; }
  friend Currency operator*(Currency a, std::int64_t n);
  // (a·b)/10000 rounded ties to even.
  friend Currency operator*(Currency a, Currency b);

 private:
  constexpr explicit Currency(std::int64_t raw) : raw_(raw) {}
  std::int64_t raw_ = 0;
};

// Decimal text with the settings' separator (the float grammar of float_text.h), exact.
bool TryStrToCurr(std::string_view text, Currency &value, const tFormatSettings &settings = Settings());
Currency StrToCurr(std::string_view text, const tFormatSettings &settings = Settings());
Currency StrToCurrDef(std::string_view text, Currency def, const tFormatSettings &settings = Settings());

// The General form: 12.5 gives "12,5".
std::string CurrToStr(Currency value, const tFormatSettings &settings = Settings());
// Fixed (or Number, ...) with `digits` decimals: CurrToStrF(12.5, Fixed, 2) gives "12,50".
std::string CurrToStrF(Currency value, tFloatFormat format, int digits, const tFormatSettings &settings = Settings());

}  // namespace pp::rtl
