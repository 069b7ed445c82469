// Text and value codecs shared by the stored text of a blank, its history, the service lists and the
// tarification status words. Each is a pure function that never fails: bad input gives the caller's
// default. The stored forms do not depend on the workstation's regional settings. Any thread may call
// them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/date_time.h"

namespace pp::support {

// "YYYYMMDDHHNNSS" (milliseconds dropped): 0 gives "18991230000000".
std::string DateTimeToStamp(rtl::tDateTime value);
// The text trimmed; characters 1-4, 5-6, 7-8, 9-10, 11-12 and 13-14 are year, month, day, hour,
// minute and second, each trimmed and read as an integer. An empty text, a part that does not read or
// reads as 65535 in its low 16 bits (-1 too), or a combination that is no valid date and time gives
// `def`. Characters after the 14th are ignored.
rtl::tDateTime StampToDateTime(std::string_view text, rtl::tDateTime def);

// Fixed notation with exactly 5 decimals and '.', without blanks: 12.5 gives "12.50000".
std::string FloatToText(double value);
// The trimmed text read whole as a number with '.', an optional sign and an optional exponent; `def`
// for an empty text or any character that does not fit ("1,5" gives def).
double TextToFloat(std::string_view text, double def);

// The items of comma list a without those of b, one for one and without regard to letter case, as
// comma text: a = 1,1,2 and b = 1 give 1,2.
std::string CommaListDifference(std::string_view a, std::string_view b);
// The items of comma list a that b does not hold at all, in a's order, compared without regard to
// letter case, as comma text: a = 1,1,2,3 and b = 1 give 2,3.
std::string CommaListItemsNotIn(std::string_view a, std::string_view b);

// The low 24 bits of value; tag gets value with those bits cleared (the high byte in place).
std::uint32_t SplitTag(std::uint32_t value, std::uint32_t &tag);
// The high 8 bits of tagged with the low 24 bits of value.
std::uint32_t JoinTag(std::uint32_t tagged, std::uint32_t value);

}  // namespace pp::support
