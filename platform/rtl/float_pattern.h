// Number pictures of the run time: FormatFloat("0.00", 1234.5) gives "1234,50" on a Russian
// workstation, and FormatCurr does the same for the fixed-point currency.
//
// Picture characters: '0' a forced digit, '#' an optional digit, the first '.' where the settings'
// decimal separator goes (left out when no decimal follows), any ',' groups the integer part with the
// settings' thousand separator, "E+"/"E-" (or "e+"/"e-") followed by zeros a scientific exponent,
// text in single or double quotes copied, anything else copied as is. Up to three sections separated
// by ';' serve positive, negative and zero values; an empty or missing negative section means the
// positive one with a leading '-', an empty or missing zero section the positive one. Rounding is
// the decimal conversion of decimal.h (18 digits of a double, exact currency digits, half away from
// zero), and a value that rounds to zero prints without a minus sign. An empty picture gives the
// General form of FloatToStr. Any thread may call it.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/currency.h"
#include "platform/rtl/settings.h"

namespace pp::rtl {

std::string FormatFloat(std::string_view picture, double value, const tFormatSettings &settings = Settings());
std::string FormatCurr(std::string_view picture, Currency value, const tFormatSettings &settings = Settings());

}  // namespace pp::rtl
