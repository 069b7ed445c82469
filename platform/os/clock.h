// The one clock of the process, shared by the plug-in and the host through libppos.so.
//
// Time is local wall-clock time counted in milliseconds since 30 December 1899 00:00, the epoch of
// the date-time double (days since that midnight, the time of day as the fraction). By default the
// clock follows the system clock; a host or a test may switch it to virtual time, which stands still
// until advanced. Timers of the window system fire as virtual time passes.
//
// Beside the wall time the clock keeps a tick count: milliseconds from any origin that only ever move
// forward, as a system's tick counter does. Timers and waits measure intervals on it, so a wall clock
// that is set or changes for daylight saving moves what windows show, never when a timer ticks. Under
// virtual time both counts move together with AdvanceClock.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/os/export.h"

namespace pp::os {

// Milliseconds between the date-time epoch (30 Dec 1899) and the Unix epoch (1 Jan 1970).
inline constexpr std::int64_t kUnixEpochMs = 25569LL * 86400000LL;
inline constexpr double kMsPerDay = 86400000.0;

PPOS_API std::int64_t NowMs();
// The date-time double of NowMs.
PPOS_API double Now();

// The monotonic tick count in milliseconds; only differences between two readings mean anything.
PPOS_API std::int64_t TickMs();

// What the real clock reads: the local wall time (same scale as NowMs), the monotonic tick count, and
// how it waits for a number of tick milliseconds. Tests replace it to step the wall clock under a
// running loop without waiting; an empty member keeps the system's own for that member.
struct tSystemClockSource {
  std::function<std::int64_t()> localWallMs;
  std::function<std::int64_t()> tickMs;
  std::function<void(std::int64_t ms)> sleepMs;
};
PPOS_API void SetSystemClockSource(tSystemClockSource source);
// Back to the system's own wall time, tick count and wait.
PPOS_API void ResetSystemClockSource();
// Waits `ms` tick milliseconds on the real clock (returns at once under virtual time).
PPOS_API void SleepTicks(std::int64_t ms);

// Freezes the clock at `ms` (same scale as NowMs) until AdvanceClock moves it; the tick count starts
// at the same value, so a test reads timer due times on the scale of the time it set.
PPOS_API void UseVirtualClock(std::int64_t ms);
// Back to the system clock.
PPOS_API void UseRealClock();
PPOS_API bool IsVirtualClock();
// Moves virtual time forward by `ms` (>= 0) and lets every clock listener see the new time. A no-op
// on the real clock, whose time moves by itself.
PPOS_API void AdvanceClock(std::int64_t ms);

// Called after each AdvanceClock with the new time; the window system hooks its timers here. Returns
// an id for RemoveClockListener.
PPOS_API int AddClockListener(std::function<void(std::int64_t nowMs)> listener);
PPOS_API void RemoveClockListener(int id);

}  // namespace pp::os
