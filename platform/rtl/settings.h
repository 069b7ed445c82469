// The workstation's regional settings: separators, currency format, date and time pictures and the
// month and day names that the format function, the number conversions and the date-time pictures read
// at call time.
//
// There is one process-wide settings object with the defaults of a Russian workstation. Code reads it
// through Settings(); a test (or a caller that needs a fixed separator) changes a copy or uses
// tSettingsScope, which restores the previous values when it ends. Every text is code page 1251.
#pragma once

#include <array>
#include <string>

namespace pp::rtl {

struct tFormatSettings {
  char DecimalSeparator = ',';
  char ThousandSeparator = '\xA0';  // no-break space
  char DateSeparator = '.';
  char TimeSeparator = ':';
  std::string CurrencyString;  // "р."
  int CurrencyFormat = 3;      // 0..3: $1, 1$, $ 1, 1 $
  int NegCurrFormat = 8;       // 0..15, see the money formatting of the format function
  int CurrencyDecimals = 2;
  std::string ShortDateFormat = "dd.MM.yyyy";
  std::string LongDateFormat;  // d MMMM yyyy 'г.'
  std::string ShortTimeFormat = "h:mm";
  std::string LongTimeFormat = "h:mm:ss";
  std::string TimeAMString;
  std::string TimePMString;
  std::array<std::string, 12> ShortMonthNames;  // [0] is January
  std::array<std::string, 12> LongMonthNames;
  std::array<std::string, 7> ShortDayNames;  // [0] is Sunday
  std::array<std::string, 7> LongDayNames;

  // The Russian workstation's values.
  static tFormatSettings Russian();
};

// The process-wide settings. Callers on the plug-in's thread may change them; every later conversion
// sees the change.
tFormatSettings &Settings();

// Replaces the process-wide settings for the lifetime of the scope and restores the previous ones.
class tSettingsScope {
 public:
  explicit tSettingsScope(const tFormatSettings &replacement) : saved_(Settings()) { Settings() = replacement; }
  ~tSettingsScope() { Settings() = saved_; }
  tSettingsScope(const tSettingsScope &) = delete;
  tSettingsScope &operator=(const tSettingsScope &) = delete;

 private:
  tFormatSettings saved_;
};

}  // namespace pp::rtl
