/*
 * Turns a date-time into text by reading a picture from left to right. FormatDateTime builds a
 * string and passes it to AppendDateTime, which creates a writer that decodes the value once and
 * appends to the caller's string. Write takes one run of equal characters at a time and emits the
 * matching field, name or separator; for a specifier that stands for a settings picture it calls
 * itself one level deeper. The minutes rule and the 12-hour rule look only at the picture being
 * read, so a nested picture neither sees nor affects the specifiers around it.
 */
#include "platform/rtl/date_format.h"

#include "platform/rtl/integers.h"
#include "platform/rtl/text.h"

namespace pp::rtl {
namespace {

// `at` must not exceed the length of the text, because the subtraction is unsigned and would wrap.
bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
  return text.size() - at >= word.size() && SameText(text.substr(at, word.size()), word);
}

// Keeps references to the output string and the settings, so both must outlive the writer.
class tPictureWriter {
 public:
  tPictureWriter(std::string &out, tDateTime value, const tFormatSettings &s)
      : out_(out), parts_(DecodeDateTime(value)), s_(s) {}

  // Pictures named inside a picture (ddddd, c, t ...) are expanded one level deep only, so a
  // picture that names itself cannot loop.
  void Write(std::string_view picture, int level) {
    // An empty settings picture met in a nested call also becomes C, but at level 1 C writes
    // nothing, so the recursion still ends.
    if (picture.empty()) picture = "C";
    char last = ' ';
    std::size_t i = 0;
    while (i < picture.size()) {
      const char start = picture[i];
      // Folds ASCII letters only. `start` keeps the original byte for counting and copying, so
      // "Dd" is two runs of one, not one run of two.
      char token = start >= 'a' && start <= 'z' ? static_cast<char>(start - 32) : start;
      if (token >= 'A' && token <= 'Z') {
        // The changed token is what gets remembered, so only the first m run after an hour means
        // minutes: in "h:m m" the second m is the month.
        if (token == 'M' && last == 'H') token = 'N';
        last = token;
      }
      // Runs count the same byte, as the platform does.
      std::size_t count = 1;
      while (i + count < picture.size() && picture[i + count] == start) ++count;
      switch (token) {
        case 'Y':
          i += count;
          if (count <= 2)
            Number(parts_.year % 100, 2);
          else
            Number(parts_.year, 4);
          break;
        case 'M':
          i += count;
          // A value without a calendar date has month 0. The numeric forms print that zero, while
          // the name forms write nothing, since there is no name to index.
          if (count <= 2)
            Number(parts_.month, static_cast<int>(count));
          else if (parts_.month > 0)
            out_ += (count == 3 ? s_.ShortMonthNames : s_.LongMonthNames)[parts_.month - 1];
          break;
        // At level 1 a run of five or more is consumed without output.
        case 'D':
          i += count;
          if (count <= 2)
            Number(parts_.day, static_cast<int>(count));
          else if (count <= 4)
            DayName(count == 3);
          else if (level < 1)
            Write(count == 5 ? s_.ShortDateFormat : s_.LongDateFormat, level + 1);
          break;
        case 'H': {
          i += count;
          int hour = parts_.hour;
          // The scan starts after the h run. On a 12-hour clock 0 becomes 12, 12 stays 12 and 15
          // becomes 3.
          if (TwelveHourClock(picture, i)) hour = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
          Number(hour, count > 1 ? 2 : 1);
          break;
        }
        case 'N':
          i += count;
          Number(parts_.minute, count > 1 ? 2 : 1);
          break;
        case 'S':
          i += count;
          Number(parts_.second, count > 1 ? 2 : 1);
          break;
        case 'Z':
          i += count;
          Number(parts_.msec, count > 1 ? 3 : 1);
          break;
        case 'T':
          i += count;
          if (level < 1) Write(count == 1 ? s_.ShortTimeFormat : s_.LongTimeFormat, level + 1);
          break;
        case 'C':
          i += count;
          if (level < 1) {
            Write(s_.ShortDateFormat, level + 1);
            // Milliseconds are not tested, so a time of 00:00:00.500 still prints the date alone.
            if (parts_.hour != 0 || parts_.minute != 0 || parts_.second != 0) {
              out_ += ' ';
              Write(s_.LongTimeFormat, level + 1);
            }
          }
          break;
        case 'A':
          // The run length is not used here: AmPm matches whole words and returns the index after
          // what it consumed.
          i = AmPm(picture, i);
          break;
        case '/':
          ++i;
          out_ += s_.DateSeparator;
          break;
        case ':':
          ++i;
          out_ += s_.TimeSeparator;
          break;
        case '"':
        case '\'': {
          // Only the same kind of quote closes the text, so "it's" in double quotes keeps its
          // apostrophe.
          const std::size_t close = picture.find(start, i + 1);
          const std::size_t end = close == std::string_view::npos ? picture.size() : close;
          out_.append(picture.substr(i + 1, end - i - 1));
          i = close == std::string_view::npos ? end : end + 1;
          break;
        }
        default:
          ++i;
          out_ += start;
          break;
      }
    }
  }

 private:
  void Number(int value, int digits) { AppendDecimal(out_, static_cast<std::uint64_t>(value), digits); }

  void DayName(bool shortName) {
    // Day 0 goes with the date 0/0/0 and has no name.
    if (parts_.dayOfWeek == 0) return;
    out_ += (shortName ? s_.ShortDayNames : s_.LongDayNames)[parts_.dayOfWeek - 1];
  }

  // An am/pm specifier later in the picture (outside quotes, before the next h) makes the hour 12-hour.
  static bool TwelveHourClock(std::string_view picture, std::size_t from) {
    bool quoted = false;
    // The nearest specifier decides: in "h h am/pm" the first hour stays on the 24-hour clock and
    // the second uses the 12-hour one.
    for (std::size_t p = from; p < picture.size(); ++p) {
      const char c = picture[p];
      if (c == '"' || c == '\'')
        quoted = !quoted;
      else if (quoted)
        continue;
      else if (c == 'H' || c == 'h')
        return false;
      else if ((c == 'A' || c == 'a') && (StartsWithNoCase(picture, p, "am/pm") ||
                                          StartsWithNoCase(picture, p, "a/p") || StartsWithNoCase(picture, p, "ampm")))
        return true;
    }
    return false;
  }

  std::size_t AmPm(std::string_view picture, std::size_t i) {
    const bool pm = parts_.hour >= 12;
    if (StartsWithNoCase(picture, i, "am/pm")) {
      // The letters are copied from the picture, so their case follows it: at 15:00 "am/pm" gives
      // "pm" and "AM/PM" gives "PM". Only the ampm form takes its text from the settings.
      out_.append(picture.substr(pm ? i + 3 : i, 2));
      return i + 5;
    }
    if (StartsWithNoCase(picture, i, "a/p")) {
      out_ += picture[pm ? i + 2 : i];
      return i + 3;
    }
    if (StartsWithNoCase(picture, i, "ampm")) {
      out_ += pm ? s_.TimePMString : s_.TimeAMString;
      return i + 4;
    }
    // An a that starts none of the three words is copied as an ordinary character.
    out_ += picture[i];
    return i + 1;
  }

  std::string &out_;
  const tDateTimeParts parts_;
  const tFormatSettings &s_;
};

}  // namespace

void AppendDateTime(std::string &out, std::string_view picture, tDateTime value, const tFormatSettings &settings) {
  tPictureWriter(out, value, settings).Write(picture, 0);
}

std::string FormatDateTime(std::string_view picture, tDateTime value, const tFormatSettings &settings) {
  std::string out;
  out.reserve(picture.size() + 16);
  AppendDateTime(out, picture, value, settings);
  return out;
}

}  // namespace pp::rtl
