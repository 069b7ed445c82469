// The ordered date and time fields of the order window: their texts for a moment ("15.01.2024",
// "09:05", with the workstation's separators) and reading them back. Texts are code page 1251. Any
// unit of the window layer may use them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/date_time.h"

namespace pp::windows {

std::string DateFieldText(rtl::tDateTime moment);
std::string TimeFieldText(rtl::tDateTime moment);

// The day of a text "day<sep>month<sep>year" (blanks around the numbers allowed; a year of one or two
// digits lies in the current century), or none when it is no valid date.
std::optional<rtl::tDateTime> ReadDateField(std::string_view text);
// The time of day of a text "hours<sep>minutes", or none when it is no valid time of day.
std::optional<rtl::tDateTime> ReadTimeField(std::string_view text);

}  // namespace pp::windows
