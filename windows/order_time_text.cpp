/*
 * Formats a moment as the date and time texts of the order fields and reads typed texts back into
 * values. Reading first goes through ReadNumbers, which splits the text at the separator taken
 * from rtl::Settings(), and then through an encoder that refuses impossible dates or times. A
 * failure at either stage gives an empty result.
 */
#include "windows/order_time_text.h"

#include <array>

#include "platform/os/clock.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/integers.h"
#include "platform/rtl/settings.h"
#include "platform/rtl/text.h"

namespace pp::windows {
namespace {

// Splits `text` at `separator` into exactly `N` whole non-negative numbers.
template <std::size_t N>
std::optional<std::array<std::int32_t, N>> ReadNumbers(std::string_view text, char separator) {
  std::array<std::int32_t, N> numbers{};
  for (std::size_t i = 0; i < N; ++i) {
    const auto end = i + 1 < N ? text.find(separator) : text.size();
    if (end == std::string_view::npos) return std::nullopt;
    const auto part = rtl::TrimView(text.substr(0, end));
    // The digit test also refuses signs, as in "-5"; the conversion can still fail on a number too
    // large for 32 bits.
    if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos ||
        !rtl::TryStrToInt(part, numbers[i]))
      return std::nullopt;
    text.remove_prefix(end == text.size() ? end : end + 1);
  }
  return numbers;
}

}  // namespace

std::string DateFieldText(rtl::tDateTime moment) { return rtl::FormatDateTime("dd/mm/yyyy", moment); }
std::string TimeFieldText(rtl::tDateTime moment) { return rtl::FormatDateTime("hh:nn", moment); }

std::optional<rtl::tDateTime> ReadDateField(std::string_view text) {
  const auto numbers = ReadNumbers<3>(text, rtl::Settings().DateSeparator);
  if (!numbers) return std::nullopt;
  auto [day, month, year] = *numbers;
  // With 2024 as the current year, 24 becomes 2000 + 24 = 2024 and 99 becomes 2099; 100 and above
  // stay as typed.
  if (year < 100) {
    int thisYear = 0, thisMonth = 0, thisDay = 0;
    rtl::DecodeDate(os::Now(), thisYear, thisMonth, thisDay);
    year += thisYear / 100 * 100;
  }
  rtl::tDateTime value = 0;
  if (!rtl::TryEncodeDate(year, month, day, value)) return std::nullopt;
  return value;
}

std::optional<rtl::tDateTime> ReadTimeField(std::string_view text) {
  const auto numbers = ReadNumbers<2>(text, rtl::Settings().TimeSeparator);
  if (!numbers) return std::nullopt;
  rtl::tDateTime value = 0;
  if (!rtl::TryEncodeTime((*numbers)[0], (*numbers)[1], 0, 0, value)) return std::nullopt;
  return value;
}

}  // namespace pp::windows
