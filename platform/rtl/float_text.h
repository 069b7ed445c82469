// Floating-point text conversions of the run time, with the workstation's decimal separator (or the
// one of the settings passed in).
//
// Output rounds as decimal.h describes. Parsing reads: blanks (0x20), an optional sign, digits with
// at most one decimal separator (at least one digit in all), an optional exponent "E"/"e" with an
// optional sign and at least one digit, blanks, end. Only the settings' decimal separator is accepted:
// on a Russian workstation "1,5" reads and "1.5" does not. Thousands separators, hexadecimal, INF and
// NAN are rejected, and so is a value outside the range of a double.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/decimal.h"
#include "platform/rtl/settings.h"

namespace pp::rtl {

// The General form with 15 significant digits: 0.1 + 0.2 gives "0,3".
std::string FloatToStr(double value, const tFormatSettings &settings = Settings());
// `precision` significant digits (1..18), `digits` decimals (Fixed, Number, Currency) or least
// exponent digits (Exponent, General; 0..4, more counts as 0). FloatToStrF(-0.00001, General, 12, 5)
// gives "-1E-5"; FloatToStrF(1234.567, Currency, 2, 4) gives "1,2E0003".
std::string FloatToStrF(double value, tFloatFormat format, int precision, int digits,
                        const tFormatSettings &settings = Settings());

bool TryStrToFloat(std::string_view text, double &value, const tFormatSettings &settings = Settings());
// Raises tConvertError "'…' is not a valid floating point value".
double StrToFloat(std::string_view text, const tFormatSettings &settings = Settings());
double StrToFloatDef(std::string_view text, double def, const tFormatSettings &settings = Settings());

// The grammar above, split into its parts for exact readers (the currency parser). `digits` gets the
// mantissa digits without the separator, `exponent10` the power of ten they are scaled by.
bool ScanDecimalText(std::string_view text, char separator, bool &negative, std::string &digits, long &exponent10);

}  // namespace pp::rtl
