#include "platform/os/timers.h"

#include <algorithm>

#include "platform/os/clock.h"
#include "platform/os/messages.h"
#include "platform/os/window_table.h"

namespace pp::os {
namespace {

// A year of one-millisecond ticks is not a test anybody means; past this many ticks in one step a
// timer skips ahead instead of flooding the queue.
constexpr std::int64_t kMaxTicksPerStep = 100000;

}  // namespace

bool SetTimer(std::uint32_t handle, std::uint32_t id, std::int64_t intervalMs) {
  auto &table = detail::Table();
  if (!IsWindow(handle) || intervalMs < 1) return false;
  if (!table.clockHooked) {
    table.clockHooked = true;
    AddClockListener([](std::int64_t) { PostDueTimerTicks(); });
  }
  auto &timer = table.timers[{handle, id}];
  timer.intervalMs = intervalMs;
  timer.nextDueMs = TickMs() + intervalMs;
  timer.generation = table.nextTimerGeneration++;
  return true;
}

bool KillTimer(std::uint32_t handle, std::uint32_t id) { return detail::Table().timers.erase({handle, id}) > 0; }

std::size_t TimerCount() { return detail::Table().timers.size(); }

std::int64_t NextTimerDue() {
  const auto &timers = detail::Table().timers;
  std::int64_t due = -1;
  for (const auto &[key, timer] : timers) due = due < 0 ? timer.nextDueMs : std::min(due, timer.nextDueMs);
  return due;
}

void PostDueTimerTicks() {
  const std::int64_t now = TickMs();
  // Ticks go out in time order across timers, as they would have arrived while time passed.
  for (;;) {
    auto &timers = detail::Table().timers;
    auto next = timers.end();
    for (auto it = timers.begin(); it != timers.end(); ++it)
      if (it->second.nextDueMs <= now && (next == timers.end() || it->second.nextDueMs < next->second.nextDueMs))
        next = it;
    if (next == timers.end()) return;
    auto &timer = next->second;
    if ((now - timer.nextDueMs) / timer.intervalMs > kMaxTicksPerStep)
      timer.nextDueMs = now - (now - timer.nextDueMs) % timer.intervalMs;
    timer.nextDueMs += timer.intervalMs;
    PostMessage(next->first.first, kWmTimer, next->first.second, timer.generation);
  }
}

}  // namespace pp::os
