// Prices of talks from a tariff, and the longest talk a sum of money pays for. A talk is billed in
// whole steps of the tariff; each step is priced at the per-minute price of the band in force when the
// step begins, so a talk that runs from the day into the night pays the night price for its night
// steps. Pure functions over the values given; the tariff engine calls them.
#pragma once

#include <cstdint>

#include "host/store/host_store.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"

namespace pp::host {

// The longest talk the tarification allows: the answer when money sets no limit.
inline constexpr std::int32_t kLongestTalk = 24 * 3600;

// Seconds billed for a talk of `duration` seconds: whole steps (a step below 1 s counts as 1 s);
// nothing for a talk that did not last.
std::int64_t BilledSeconds(std::int32_t step, std::int32_t duration);

// The per-minute price in force at a second of the day: the band with the latest start at or before
// it, else (before the first band of the day) the band with the latest start. 0 without bands.
rtl::Currency PriceAt(const tTariff &tariff, std::int32_t secondOfDay);

// The price of a talk of `duration` seconds begun at `moment`: the connection charge and the billed
// steps at their bands' prices, the sum rounded once to the ten-thousandth (half away from zero). 0
// for a talk that did not last. Raises rtl::tConvertError when the sum leaves the range of money.
rtl::Currency TalkPrice(const tTariff &tariff, rtl::tDateTime moment, std::int32_t duration);

// The longest duration from 0 to `cap` seconds whose price(d) stays within `money`; -1 when even 0
// seconds cost more. `price` must not fall as the duration grows.
template <typename Price>
std::int32_t LongestWithin(Price &&price, rtl::Currency money, std::int32_t cap) {
  if (price(0) > money) return -1;
  if (price(cap) <= money) return cap;
  std::int32_t paid = 0, unpaid = cap;  // price(paid) <= money < price(unpaid)
  while (unpaid - paid > 1) {
    const std::int32_t middle = paid + (unpaid - paid) / 2;
    (price(middle) <= money ? paid : unpaid) = middle;
  }
  return paid;
}

}  // namespace pp::host
