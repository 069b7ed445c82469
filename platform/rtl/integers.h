// Integer text conversions of the run time: parsing as the platform parses integers, and decimal and
// hexadecimal output.
//
// Parsing accepts leading blanks (0x20 only, not trailing ones), an optional sign, decimal digits or
// hexadecimal digits after "$" or "0x"; the value must fit the target type, hexadecimal may use all
// its bits ("$FFFFFFFF" is -1 for 32 bits). Anything else is invalid: Try answers false, Def answers
// the default and the plain form raises tConvertError "'…' is not a valid integer value".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pp::rtl {

bool TryStrToInt(std::string_view s, std::int32_t &value);
bool TryStrToInt64(std::string_view s, std::int64_t &value);
std::int32_t StrToInt(std::string_view s);
std::int64_t StrToInt64(std::string_view s);
std::int32_t StrToIntDef(std::string_view s, std::int32_t def);
std::int64_t StrToInt64Def(std::string_view s, std::int64_t def);

std::string IntToStr(std::int64_t value);
// Upper-case hexadecimal with at least `digits` digits, never cut; a negative 32-bit value gives
// 8 digits and a negative 64-bit value 16.
std::string IntToHex(std::int32_t value, int digits);
std::string IntToHex(std::int64_t value, int digits);

// Appends the decimal digits of a magnitude, padded with zeros to `minDigits`.
void AppendDecimal(std::string &out, std::uint64_t magnitude, int minDigits = 0);
// Appends upper-case hexadecimal digits, padded with zeros to `minDigits`.
void AppendHex(std::string &out, std::uint64_t value, int minDigits = 0);

}  // namespace pp::rtl
