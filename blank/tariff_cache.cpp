/*
 * Turns tariff questions into key texts and answers into value texts and back, keeping no state of
 * its own: the caller owns the key buffer and the list. The key builders take a finished stamp, so
 * CacheStampOf comes first. Each value writer has a reader that must agree with it on the order of
 * the parts around the comma.
 */
#include "blank/tariff_cache.h"

#include <algorithm>
#include <array>

#include "blank/money_text.h"
#include "blank/tar_moments.h"
#include "platform/rtl/format.h"
#include "platform/rtl/integers.h"
#include "platform/rtl/text.h"
#include "support/codecs.h"

namespace pp::blank {
namespace {

// The host's channel of every cached question: none.
constexpr std::string_view kNoChannel = "FFFFFFFF";

// The key text is one key of the list: its "=" must not end it.
void Finish(std::string &key) { std::ranges::replace(key, '=', '|'); }

// The part before the first "," and the rest.
std::pair<std::string_view, std::string_view> SplitValue(std::string_view value) {
  // "12.5,3" gives "12.5" and "3"; without a comma the whole text is the first part and the rest
  // is empty, so the readers fall back to status 0.
  const auto comma = value.find(',');
  if (comma == std::string_view::npos) return {value, {}};
  return {value.substr(0, comma), value.substr(comma + 1)};
}

}  // namespace

std::string CacheStampOf(rtl::tDateTime moment) { return support::DateTimeToStamp(CacheMoment(moment)); }

void BuildCostKey(std::string &key, std::string_view stamp, std::int32_t duration, std::string_view number,
                  std::string_view codes, bool sideA) {
  const std::string hexDuration = rtl::IntToHex(duration, 8);
  const std::array<rtl::tFormatArg, 6> args{stamp,      hexDuration,          rtl::TrimView(number),
                                            kNoChannel, rtl::TrimView(codes), sideA ? "1" : "0"};
  // Assigning drops the previous question's text; AppendFormat would otherwise add to it.
  key.assign(kCostKeyPrefix);
  rtl::AppendFormat(key, "%s%s%32s%s%-s%s", args);
  Finish(key);
}

void BuildDurationKey(std::string &key, std::string_view stamp, std::string_view sideBNumber, std::string_view codes,
                      std::string_view sideANumber) {
  const std::array<rtl::tFormatArg, 6> args{
      stamp, rtl::TrimView(sideBNumber), kNoChannel, rtl::TrimView(codes), rtl::TrimView(sideANumber), kNoChannel};
  key.assign(kDurationKeyPrefix);
  rtl::AppendFormat(key, "%s%32s%s%-s%32s%s", args);
  Finish(key);
}

std::string CostValue(rtl::Currency cost, std::int32_t status) {
  return rtl::Format("%s,%d", {MoneyToText(cost), status});
}

void ReadCostValue(std::string_view value, rtl::Currency &cost, std::int32_t &status) {
  const auto [money, rest] = SplitValue(value);
  // Currency counts ten-thousandths, so raw -10000 is -1.0, a negative cost that callers can tell
  // from a real price.
  cost = TextToMoney(money, rtl::Currency::FromRaw(-10000));
  status = rtl::StrToIntDef(rest, 0);
}

std::string DurationValue(std::int32_t duration, std::int32_t status) {
  return rtl::Format("%d,%d", {duration, status});
}

void ReadDurationValue(std::string_view value, std::int32_t &duration, std::int32_t &status) {
  const auto [seconds, rest] = SplitValue(value);
  duration = rtl::StrToIntDef(seconds, 0);
  status = rtl::StrToIntDef(rest, 0);
}

void DropCacheEntries(rtl::tKeyList &cache, std::string_view prefix) {
  // Runs from the end, so a removal does not shift the entries still to be visited; an empty list
  // makes no pass.
  for (std::size_t i = cache.Count(); i-- > 0;) {
    const std::string_view key = cache.Key(i);
    if (key.size() >= prefix.size() && rtl::SameText(key.substr(0, prefix.size()), prefix))
      cache.Remove(std::string(key));
  }
}

}  // namespace pp::blank
