// The POSIX side of the clock: the system time shifted by the local zone's offset at that moment.
#include <chrono>
#include <ctime>

#include "platform/os/clock.h"
#include "platform/os/system.h"

namespace pp::os {

std::int64_t detail::SystemLocalMs() {
  using namespace std::chrono;
  const auto since = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(since / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  return since + static_cast<std::int64_t>(local.tm_gmtoff) * 1000 + kUnixEpochMs;
}

}  // namespace pp::os
