// Date-time pictures of the platform: FormatDateTime("DD.MM.YYYY HH:NN", value).
//
// Specifiers are case-insensitive: d dd (day), ddd dddd (short/long day name), ddddd dddddd (short/
// long date picture), m mm (month, or minutes right after h/hh), mmm mmmm (short/long month name),
// yy yyyy (one y counts as yy, three as yyyy), h hh, n nn, s ss, z zzz (zz also gives three digits),
// t tt (short/long time picture), c (short date, then a space and the long time unless the time is
// 00:00:00), am/pm a/p ampm (12-hour clock), '/' and ':' (the settings' separators), text in double
// or single quotes copied without the quotes (an unclosed quote runs to the end), anything else
// copied as is. An empty picture works like "c". Only letters count as "the last specifier" for the
// minutes rule, so "hh:mm" and h"ч"mm give minutes while "nn:mm" gives the month. Fields come from
// the decoding of date_time.h (rounded to the millisecond). Any thread may call it.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/date_time.h"
#include "platform/rtl/settings.h"

namespace pp::rtl {

std::string FormatDateTime(std::string_view picture, tDateTime value, const tFormatSettings &settings = Settings());
void AppendDateTime(std::string &out, std::string_view picture, tDateTime value,
                    const tFormatSettings &settings = Settings());

}  // namespace pp::rtl
