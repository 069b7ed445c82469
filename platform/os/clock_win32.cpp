// The Win32 side of the clock: the system time turned into local time by the zone rules that held at
// that moment.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/os/system.h"

namespace pp::os {
namespace {

// File times count 100 ns steps from 1 January 1601; the date-time epoch, 30 December 1899, is
// 109205 days later.
constexpr std::int64_t kTicksPerMs = 10000;
constexpr std::int64_t kDateTimeEpochMs = 109205LL * 86400000LL;

}  // namespace

std::int64_t detail::SystemLocalMs() {
  SYSTEMTIME universal{}, local{};
  GetSystemTime(&universal);
  FILETIME asFile{};
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local) || !SystemTimeToFileTime(&local, &asFile)) return 0;
  const std::int64_t ticks =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(asFile.dwHighDateTime) << 32) | asFile.dwLowDateTime);
  return ticks / kTicksPerMs - kDateTimeEpochMs;
}

}  // namespace pp::os
