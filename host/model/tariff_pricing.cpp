#include "host/model/tariff_pricing.h"

#include <algorithm>
#include <limits>

namespace pp::host {
namespace {

constexpr std::int32_t kSecondsPerDay = 24 * 3600;
constexpr std::int64_t kSecondsPerMinute = 60;

std::int32_t SecondOfDay(rtl::tDateTime moment) {
  const std::int64_t ms = rtl::DateTimeToMs(moment) % rtl::kMsPerDay;
  return static_cast<std::int32_t>((ms < 0 ? ms + rtl::kMsPerDay : ms) / 1000);
}

// Seconds from `second` of the day until the next band begins; the whole day with fewer than two
// bands, since the price then never changes.
std::int64_t UntilNextBand(const tTariff &tariff, std::int32_t second) {
  std::int64_t next = std::numeric_limits<std::int64_t>::max();
  for (const auto &band : tariff.bands) {
    const std::int64_t start = band.from > second ? band.from : band.from + kSecondsPerDay;
    next = std::min(next, start);
  }
  return tariff.bands.size() < 2 ? kSecondsPerDay : next - second;
}

std::int64_t RoundedPerMinute(std::int64_t rawTimesSeconds) {
  const std::int64_t half = kSecondsPerMinute / 2;
  return rawTimesSeconds >= 0 ? (rawTimesSeconds + half) / kSecondsPerMinute
                              : (rawTimesSeconds - half) / kSecondsPerMinute;
}

}  // namespace

std::int64_t BilledSeconds(std::int32_t step, std::int32_t duration) {
  if (duration <= 0) return 0;
  const std::int64_t s = std::max(step, 1);
  return (duration + s - 1) / s * s;
}

rtl::Currency PriceAt(const tTariff &tariff, std::int32_t secondOfDay) {
  const tPriceBand *inForce = nullptr;
  const tPriceBand *latest = nullptr;
  for (const auto &band : tariff.bands) {
    if (latest == nullptr || band.from > latest->from) latest = &band;
    if (band.from <= secondOfDay && (inForce == nullptr || band.from > inForce->from)) inForce = &band;
  }
  if (inForce == nullptr) inForce = latest;
  return inForce != nullptr ? inForce->perMinute : rtl::Currency{};
}

rtl::Currency TalkPrice(const tTariff &tariff, rtl::tDateTime moment, std::int32_t duration) {
  const std::int64_t billed = BilledSeconds(tariff.step, duration);
  if (billed == 0) return {};
  const std::int64_t step = std::max(tariff.step, 1);
  const std::int32_t start = SecondOfDay(moment);
  // Per band run: the steps that begin before the next band starts, priced together. The raw sum
  // is kept in money's own arithmetic so that an absurd duration raises instead of wrapping.
  rtl::Currency rawTimesSeconds;
  for (std::int64_t done = 0; done < billed;) {
    const auto second = static_cast<std::int32_t>((start + done) % kSecondsPerDay);
    const std::int64_t untilNext = UntilNextBand(tariff, second);
    const std::int64_t seconds = std::min((untilNext + step - 1) / step * step, billed - done);
    rawTimesSeconds += PriceAt(tariff, second) * seconds;
    done += seconds;
  }
  return tariff.connection + rtl::Currency::FromRaw(RoundedPerMinute(rawTimesSeconds.Raw()));
}

}  // namespace pp::host
