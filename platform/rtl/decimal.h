// The one decimal conversion behind every number-to-text output of the run time (the format
// function's e f g n m, FloatToStr, FloatToStrF, CurrToStr, CurrToStrF).
//
// A double gives its first 18 significant decimal digits, correctly rounded from its exact binary
// value; a currency value gives its exact digits. Rounding to the wanted digits is then half away from
// zero on the digit string, which is why 0.125 prints as 0,13 while 2.675 (stored just below) prints
// as 2,67. Called by the run time's own units; other code uses the public conversions.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/settings.h"

namespace pp::rtl {

enum class tFloatFormat { General, Exponent, Fixed, Number, Currency };

struct tDecimal {
  char digits[20] = {};  // significant digits, no leading or trailing zeros; none for zero
  int count = 0;
  int exponent = 0;  // digits before the decimal point: the value is 0.d1d2… × 10^exponent
  bool negative = false;
  enum class tSpecial { None, Inf, NaN } special = tSpecial::None;
};

tDecimal DecimalOfDouble(double value);
// `raw` counts ten-thousandths.
tDecimal DecimalOfCurrency(std::int64_t raw);

// Keeps `keep` significant digits (none when keep <= 0 and the first digit is below 5), rounding half
// away from zero on the digit string.
void RoundDecimal(tDecimal &value, int keep);

// Appends the value in the given format. `precision` limits the significant digits; `digits` is the
// number of decimals for Fixed, Number and Currency and the least number of exponent digits (0..4; a
// larger value counts as 0) for Exponent and General. Fixed, Number and Currency switch to the General
// form, without the currency string and with `digits` read as exponent digits, when the value has more
// digits before the point than `precision`. A value that rounds to zero prints without a minus sign.
void AppendDecimal(std::string &out, tDecimal value, tFloatFormat format, int precision, int digits,
                   const tFormatSettings &settings);

}  // namespace pp::rtl
