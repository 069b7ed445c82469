/*
 * Converts between calendar fields and the date-time double, and moves or truncates such values.
 * Encoding counts days with DaysFromCivil, shifts them to the platform's day zero and adds the
 * time as a fraction. Decoding, truncation and IncMilliSecond first turn the double into whole
 * milliseconds with DateTimeToMs and split that with SplitMs, so they agree on which day and
 * millisecond a value belongs to. DayAndMsToDateTime is the way back from that split form, and it
 * must mirror the sign rule SplitMs relies on.
 */
#include "platform/rtl/date_time.h"

#include <cmath>
#include <cstdlib>

#include "platform/rtl/errors.h"

namespace pp::rtl {
namespace {

// Days from 1 Jan 1970 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so a leap day falls at the end of a year and January and
  // February belong to the year before.
  y -= m <= 2;
  // Division truncates toward zero, so a negative year is lowered by 399 first to get the floor;
  // this keeps the year within the era in 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, from 0. For 1 Jan 1970 it is 306, with era 4 and year 369 of the
  // era; the day of the era is then 135080, and 584388 + 135080 - 719468 gives 0.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int &year, int &month, int &day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365: for day 135080 of the era, (135080 - 92 + 3 -
  // 0) / 365 gives 369.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts months from March as 0, so 10 and 11 are January and February; for these the year
  // below is raised by one again.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

constexpr std::int64_t kUnixDay = 25569;
// Day number of 1 Jan 0001.
const std::int64_t kFirstDay = DaysFromCivil(1, 1, 1) + kUnixDay;

// Values this far out have no calendar date; they decode as 0/0/0 and never overflow the count.
constexpr double kLimit = 1e13;

// Splits toward zero and drops the sign of the remainder: -108000000 (the value -1.25) gives day
// -1 and 21600000 ms, which is 06:00.
void SplitMs(std::int64_t total, std::int64_t &day, std::int64_t &msOfDay) {
  day = total / kMsPerDay;
  msOfDay = std::llabs(total % kMsPerDay);
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool TryEncodeDate(int year, int month, int day, tDateTime &value) {
  // Years below 1 or above 9999 are refused here, although decoding can yield later ones. On
  // failure `value` is left untouched.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  value =
      static_cast<tDateTime>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixDay);
  return true;
}

tDateTime EncodeDate(int year, int month, int day) {
  tDateTime value = 0;
  if (!TryEncodeDate(year, month, day, value)) throw tConvertError("Invalid argument to date encode");
  return value;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, tDateTime &value) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
    return false;
  // The largest sum is 86399999, which fits an int, so the result stays below 1.
  value = static_cast<double>(hour * 3600000 + minute * 60000 + second * 1000 + msec) / kMsPerDay;
  return true;
}

tDateTime EncodeTime(int hour, int minute, int second, int msec) {
  tDateTime value = 0;
  if (!TryEncodeTime(hour, minute, second, msec, value)) throw tConvertError("Invalid argument to time encode");
  return value;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec, tDateTime &value) {
  tDateTime date = 0, time = 0;
  if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, second, msec, time)) return false;
  // For 29 Dec 1899 06:00 the date is -1 and the time 0.25, so the value is -1.25 and not -0.75,
  // which would decode as day 0 at 18:00.
  value = date < 0 ? date - time : date + time;
  return true;
}

std::int64_t DateTimeToMs(tDateTime value) {
  // Written as a negated less-than so that NaN, which fails the comparison, also gives 0.
  if (!(std::fabs(value) < kLimit)) return 0;
  // Extended precision and the FPU's default rounding (nearest, ties to even), as the platform does.
  return std::llrintl(static_cast<long double>(value) * static_cast<long double>(kMsPerDay));
}

tDateTime DayAndMsToDateTime(std::int64_t day, std::int64_t msOfDay) {
  const double time = static_cast<double>(msOfDay) / kMsPerDay;
  return day < 0 ? static_cast<double>(day) - time : static_cast<double>(day) + time;
}

tDateTime IncMilliSecond(tDateTime value, std::int64_t ms) {
  std::int64_t day = 0, msOfDay = 0;
  SplitMs(DateTimeToMs(value), day, msOfDay);
  // Rebuilds a true time line, on which the time of day always counts forward from its day: -1.25
  // becomes -86400000 + 21600000 = -64800000.
  const std::int64_t moment = day * kMsPerDay + msOfDay + ms;
  // Rounds down instead of toward zero, so the rest passed on is never negative: -64800000 gives
  // day -1 and 21600000 ms.
  const std::int64_t newDay = moment / kMsPerDay - (moment % kMsPerDay < 0 ? 1 : 0);
  return DayAndMsToDateTime(newDay, moment - newDay * kMsPerDay);
}

tDateTimeParts DecodeDateTime(tDateTime value) {
  tDateTimeParts p;
  if (!(std::fabs(value) < kLimit)) return p;
  std::int64_t day = 0, ms = 0;
  SplitMs(DateTimeToMs(value), day, ms);
  p.hour = static_cast<int>(ms / 3600000);
  p.minute = static_cast<int>(ms / 60000 % 60);
  p.second = static_cast<int>(ms / 1000 % 60);
  p.msec = static_cast<int>(ms % 1000);
  // Too early for a calendar date, but the time fields already set are kept.
  if (day < kFirstDay) return p;
  // In the weekday formula below, the second + 7 and % 7 bring a negative remainder into 0..6. Day
  // 25569 gives 4 + 1 = 5, a Thursday.
  CivilFromDays(day - kUnixDay, p.year, p.month, p.day);
  // Day 0 (30 Dec 1899) was a Saturday.
  p.dayOfWeek = static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
  return p;
}

void DecodeDate(tDateTime value, int &year, int &month, int &day) {
  const tDateTimeParts p = DecodeDateTime(value);
  year = p.year;
  month = p.month;
  day = p.day;
}

void DecodeTime(tDateTime value, int &hour, int &minute, int &second, int &msec) {
  const tDateTimeParts p = DecodeDateTime(value);
  hour = p.hour;
  minute = p.minute;
  second = p.second;
  msec = p.msec;
}

int DayOfWeek(tDateTime value) { return DecodeDateTime(value).dayOfWeek; }

namespace {

tDateTime StartOf(tDateTime value, std::int64_t unitMs) {
  std::int64_t day = 0, ms = 0;
  SplitMs(DateTimeToMs(value), day, ms);
  // Cuts the positive time of day, so the result is the earlier moment for negative values too:
  // -1.26 cut to the hour gives -1.25. With a whole day as the unit the time becomes 0.
  return DayAndMsToDateTime(day, ms - ms % unitMs);
}

}  // namespace

tDateTime DateOf(tDateTime value) { return StartOf(value, kMsPerDay); }
tDateTime StartOfSecond(tDateTime value) { return StartOf(value, 1000); }
tDateTime StartOfMinute(tDateTime value) { return StartOf(value, 60000); }
tDateTime StartOfHour(tDateTime value) { return StartOf(value, 3600000); }

std::int64_t Trunc(double value) { return static_cast<std::int64_t>(std::trunc(value)); }
double Frac(double value) { return value - std::trunc(value); }
// llrint follows the current floating-point rounding mode; ties go to even under the default one.
std::int64_t Round(double value) { return std::llrint(value); }

}  // namespace pp::rtl
