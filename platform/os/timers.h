// Timers of the window system, driven by the tick count of clock.h (never the wall time, which
// may be set or jump for daylight saving).
//
// A timer belongs to a window and has an id and an interval. Each time a whole interval has passed
// since the timer was set or last ticked, one kWmTimer message is posted to its window, so virtual
// time advanced by ten seconds gives a one-second timer ten ticks, in order. Under virtual time the
// ticks are posted from AdvanceClock; under the real clock, modal loops post them when they are due.
// UI thread only.
#pragma once

#include <cstdint>

#include "platform/os/export.h"

namespace pp::os {

// Sets or resets the timer `id` of the window; false for an unknown window or an interval below 1.
PPOS_API bool SetTimer(std::uint32_t handle, std::uint32_t id, std::int64_t intervalMs);
// False when there is no such timer. Ticks already posted are dropped.
PPOS_API bool KillTimer(std::uint32_t handle, std::uint32_t id);
PPOS_API std::size_t TimerCount();
// The tick count (TickMs) of the next tick, or -1 without timers.
PPOS_API std::int64_t NextTimerDue();
// Posts the ticks due at the current tick count.
PPOS_API void PostDueTimerTicks();

}  // namespace pp::os
