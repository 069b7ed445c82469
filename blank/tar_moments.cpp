#include "blank/tar_moments.h"

#include <cstdint>

namespace pp::blank {
namespace {

// A second within the moment's minute, built from whole milliseconds so that it decodes exactly.
rtl::tDateTime SecondOfMinute(rtl::tDateTime moment, std::int64_t second) {
  const std::int64_t ms = rtl::DateTimeToMs(rtl::StartOfMinute(moment)) + second * 1000;
  const std::int64_t day = ms >= 0 ? ms / rtl::kMsPerDay : -((-ms + rtl::kMsPerDay - 1) / rtl::kMsPerDay);
  return rtl::DayAndMsToDateTime(day, ms - day * rtl::kMsPerDay);
}

}  // namespace

rtl::tDateTime WholeSeconds(rtl::tDateTime moment) { return rtl::StartOfSecond(moment); }
rtl::tDateTime QueryMoment(rtl::tDateTime moment) { return SecondOfMinute(moment, 30); }
rtl::tDateTime CacheMoment(rtl::tDateTime moment) { return SecondOfMinute(moment, 1); }

}  // namespace pp::blank
