/*
 * Converts moments, numbers, comma lists and tagged words between their values in memory and their
 * stored forms. Parsing trims the text first and falls back on the caller's default. Both number
 * functions share one settings object, so they write and read the same decimal point.
 */
#include "support/codecs.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/date_format.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format.h"
#include "platform/rtl/integers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/text.h"

namespace pp::support {
namespace {

// The stored forms always use '.', whatever the workstation's settings say.
const rtl::tFormatSettings &StoredForm() {
  static const rtl::tFormatSettings settings = [] {
    rtl::tFormatSettings s = rtl::tFormatSettings::Russian();
    s.DecimalSeparator = '.';
    return s;
  }();
  return settings;
}

constexpr std::int32_t kUnreadable = 65535;

// One field of a stamp: its low 16 bits, or kUnreadable.
int StampField(std::string_view stamp, std::ptrdiff_t index, std::ptrdiff_t count) {
  // Copy counts from 1, and a stamp that ends early yields an empty piece, which is unreadable:
  // "20240131" has no hour, so StampToDateTime returns its default.
  const std::int32_t v = rtl::StrToIntDef(rtl::TrimView(rtl::Copy(stamp, index, count)), kUnreadable);
  return static_cast<int>(static_cast<std::uint32_t>(v) & 0xFFFF);
}

}  // namespace

// NN stands for the minutes, because MM is the month in this format.
std::string DateTimeToStamp(rtl::tDateTime value) { return rtl::FormatDateTime("YYYYMMDDHHNNSS", value); }

rtl::tDateTime StampToDateTime(std::string_view text, rtl::tDateTime def) {
  const std::string_view stamp = rtl::TrimView(text);
  if (stamp.empty()) return def;
  const int fields[] = {StampField(stamp, 1, 4), StampField(stamp, 5, 2),  StampField(stamp, 7, 2),
                        StampField(stamp, 9, 2), StampField(stamp, 11, 2), StampField(stamp, 13, 2)};
  for (const int f : fields)
    if (f == kUnreadable) return def;
  // Date and time together, so that a time before 30 Dec 1899 decodes back to the same moment.
  rtl::tDateTime value = 0;
  if (!rtl::TryEncodeDateTime(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], 0, value)) return def;
  return value;
}

// Width 15 pads on the left, 12.5 becoming seven blanks and 12.50000, so the trim is needed.
std::string FloatToText(double value) { return rtl::Trim(rtl::Format("%15.5f", {value}, StoredForm())); }

double TextToFloat(std::string_view text, double def) {
  const std::string_view trimmed = rtl::TrimView(text);
  double value = 0;
  return !trimmed.empty() && rtl::TryStrToFloat(trimmed, value, StoredForm()) ? value : def;
}

std::string CommaListDifference(std::string_view a, std::string_view b) {
  std::vector<std::string> left = rtl::SplitCommaText(a);
  std::vector<std::string> right = rtl::SplitCommaText(b);
  std::vector<std::string> kept;
  kept.reserve(left.size());
  for (auto &item : left) {
    auto match = right.begin();
    while (match != right.end() && !rtl::AnsiSameText(*match, item)) ++match;
    // A matched item of b is used up, so it cancels a single item of a: A,b,a without a leaves
    // b,a.
    if (match != right.end())
      right.erase(match);
    else
      kept.push_back(std::move(item));
  }
  return rtl::JoinCommaText(kept);
}

std::string CommaListItemsNotIn(std::string_view a, std::string_view b) {
  const std::vector<std::string> right = rtl::SplitCommaText(b);
  std::vector<std::string> kept;
  for (auto &item : rtl::SplitCommaText(a)) {
    // Here b is searched but not used up, so one item in it drops every equal item of a.
    const bool held =
        std::any_of(right.begin(), right.end(), [&](const auto &r) { return rtl::AnsiSameText(r, item); });
    if (!held) kept.push_back(std::move(item));
  }
  return rtl::JoinCommaText(kept);
}

std::uint32_t SplitTag(std::uint32_t value, std::uint32_t &tag) {
  // 0x12345678 splits into the tag 0x12000000 and the result 0x00345678; JoinTag on the two gives
  // the word back.
  tag = value & 0xFF000000u;
  return value & 0x00FFFFFFu;
}

std::uint32_t JoinTag(std::uint32_t tagged, std::uint32_t value) {
  return (tagged & 0xFF000000u) | (value & 0x00FFFFFFu);
}

}  // namespace pp::support
