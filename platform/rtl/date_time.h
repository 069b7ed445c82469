// The date-time double of the platform: days since 30 December 1899 00:00, the time of day as the
// fraction (day 1 is 31 Dec 1899, 25569 is 1 Jan 1970, 45306 is 15 Jan 2024). Encoding, decoding and
// the calendar helpers every date and time of the plug-in goes through.
//
// Decoding works on one integer: the value times 86,400,000 rounded to the millisecond in extended
// precision, ties to even. The day is that count divided by 86,400,000 toward zero and the time of
// day the absolute remainder, so a negative value keeps its time as a positive fraction (-1.25 is
// 29 Dec 1899 06:00, and -0.25 decodes like +0.25), and rounding may carry into the next day. Days
// before 1 Jan 0001 decode as 0/0/0. The current moment comes from the clock of platform/os, not from
// here. Pure functions; any thread may call them.
#pragma once

#include <cstdint>

namespace pp::rtl {

using tDateTime = double;

inline constexpr std::int64_t kMsPerDay = 86400000;
inline constexpr tDateTime kUnixDateDelta = 25569;

bool IsLeapYear(int year);
// 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// Valid for 1 <= year <= 9999, 1 <= month <= 12, 1 <= day <= DaysInMonth.
bool TryEncodeDate(int year, int month, int day, tDateTime &value);
// Raises tConvertError for an invalid date.
tDateTime EncodeDate(int year, int month, int day);
// Valid for hour <= 23, minute <= 59, second <= 59, msec <= 999 (all >= 0).
bool TryEncodeTime(int hour, int minute, int second, int msec, tDateTime &value);
tDateTime EncodeTime(int hour, int minute, int second, int msec);
// Date plus time, the time subtracted for a date before 30 Dec 1899 so that the two decode back.
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec, tDateTime &value);

struct tDateTimeParts {
  int year = 0, month = 0, day = 0;  // 0/0/0 before 1 Jan 0001
  int hour = 0, minute = 0, second = 0, msec = 0;
  int dayOfWeek = 0;  // 1 Sunday .. 7 Saturday, 0 with 0/0/0
};

tDateTimeParts DecodeDateTime(tDateTime value);
void DecodeDate(tDateTime value, int &year, int &month, int &day);
void DecodeTime(tDateTime value, int &hour, int &minute, int &second, int &msec);
// 1 for Sunday up to 7 for Saturday.
int DayOfWeek(tDateTime value);

// The rounded millisecond count the decoding uses (signed; see above).
std::int64_t DateTimeToMs(tDateTime value);
// The date-time of a day number and a time of day in milliseconds (0 <= msOfDay < kMsPerDay).
tDateTime DayAndMsToDateTime(std::int64_t day, std::int64_t msOfDay);

// The moment `ms` milliseconds after `value` (before it for a negative count), counted along the time
// line: a value before 30 Dec 1899 holds its time of day as a positive fraction below the day, so adding
// the span to the double itself would move such a moment backwards.
tDateTime IncMilliSecond(tDateTime value, std::int64_t ms);

// Boundaries from the rounded millisecond count, so that they agree with the decoding: a value
// stored just below a whole minute stays in that minute.
tDateTime DateOf(tDateTime value);
tDateTime StartOfSecond(tDateTime value);
tDateTime StartOfMinute(tDateTime value);
tDateTime StartOfHour(tDateTime value);

// Toward zero.
std::int64_t Trunc(double value);
// value - Int(value); keeps the sign (Frac(-1.25) is -0.25).
double Frac(double value);
// Ties to even (Round(2.5) is 2, Round(-2.5) is -2).
std::int64_t Round(double value);

}  // namespace pp::rtl
