/*
 * Converts between a count of seconds and the minute and second texts of the order window. Reading
 * cuts the text at the two markers, turns each piece into a number and joins them after the range
 * checks.
 */
#include "windows/duration_text.h"

#include <limits>

#include "platform/rtl/cp1251.h"
#include "platform/rtl/format.h"
#include "platform/rtl/integers.h"
#include "platform/rtl/text.h"

namespace pp::windows {
namespace {

using namespace pp::literals;

// A part of the duration text: 0 when blank, -1 when it is not a whole number.
std::int64_t DurationPart(std::string_view text) {
  const auto trimmed = rtl::TrimView(text);
  if (trimmed.empty()) return 0;
  std::int64_t value = 0;
  return rtl::TryStrToInt64(trimmed, value) ? value : -1;
}

}  // namespace

std::int32_t ParseDuration(std::string_view text) {
  const std::string_view minutesMark = "м."_cp;
  const std::string_view secondsMark = "с."_cp;
  const auto minutesEnd = text.find(minutesMark);
  if (minutesEnd == std::string_view::npos) return -1;
  const std::int64_t minutes = DurationPart(text.substr(0, minutesEnd));
  // The seconds marker is looked for only behind the minutes marker, so reversed markers are
  // refused.
  const auto rest = text.substr(minutesEnd + minutesMark.size());
  const auto secondsEnd = rest.find(secondsMark);
  if (secondsEnd == std::string_view::npos) return -1;
  const std::int64_t seconds = DurationPart(rest.substr(0, secondsEnd));
  if (minutes < 0 || seconds < 0) return -1;
  // A typed text may hold any number; a total beyond 32 bits is no duration.
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
  // The minutes are tested alone first, because a huge number times 60 would overflow even 64
  // bits. 35791394 minutes and 7 seconds give exactly 2147483647 and pass; 8 seconds give -1.
  if (minutes > kLimit / 60 || minutes * 60 + seconds > kLimit) return -1;
  return static_cast<std::int32_t>(minutes * 60 + seconds);
}

std::string OrderedDurationText(std::int32_t seconds) {
  // Read back by ParseDuration, this blank form gives 0, not a negative number.
  if (seconds < 0) return rtl::Format("%4sм.%2sс."_cp, {"", ""});
  return rtl::Format("%4dм.%2dс."_cp, {seconds / 60, seconds % 60});
}

std::string MinutesSecondsText(std::int32_t seconds) {
  return rtl::Format("%4d:%2.2dс."_cp, {seconds / 60, seconds % 60});
}

}  // namespace pp::windows
