// Durations as the order window writes and reads them: the ordered duration field ("   5м.30с."), the
// talk and longest-talk lines ("   5:30с."), and reading the duration field back. Texts are code page
// 1251. Any unit of the window layer may use them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pp::windows {

// The seconds of a duration text "<minutes>м.<seconds>с." (blank minutes or seconds read as 0), or -1
// when either marker is missing, a part is not a whole number, a part is negative, or the total does
// not fit 32 bits.
std::int32_t ParseDuration(std::string_view text);

// The duration field's text: minutes in four places, "м.", seconds in two, "с."; for a negative
// duration the same with both numbers blank.
std::string OrderedDurationText(std::int32_t seconds);

// Minutes in four places, a colon, seconds in two digits and "с.".
std::string MinutesSecondsText(std::int32_t seconds);

}  // namespace pp::windows
