/*
 * Answers time queries either from counters held here or from the system's clocks and their
 * optional replacements; a flag read under one lock decides which. Virtual time sets and moves the
 * wall time and the tick count together. Advancing it also calls the registered listeners, after
 * the lock is released, so that they can use the clock themselves.
 */
#include "platform/os/clock.h"

#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/os/system.h"

namespace pp::os {
namespace {

struct tClockState {
  std::mutex lock;
  bool isVirtual = false;
  std::int64_t virtualMs = 0;
  // Virtual ticks start at the wall time the test set and advance with it.
  std::int64_t virtualTickMs = 0;
  tSystemClockSource source;
  int nextListenerId = 1;
  std::map<int, std::function<void(std::int64_t)>> listeners;
};

// Built on first use, so code that runs during static initialisation can already use the clock.
tClockState &State() {
  static tClockState state;
  return state;
}

std::int64_t SystemTickMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemSleep(std::int64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

std::int64_t NowMs() {
  auto &state = State();
  std::lock_guard guard(state.lock);
  if (state.isVirtual) return state.virtualMs;
  // A replacement runs while the lock is held, so it must not call back into this clock: the mutex
  // is not recursive. The same holds for the tick source in TickMs.
  return state.source.localWallMs ? state.source.localWallMs() : detail::SystemLocalMs();
}

std::int64_t TickMs() {
  auto &state = State();
  std::lock_guard guard(state.lock);
  if (state.isVirtual) return state.virtualTickMs;
  return state.source.tickMs ? state.source.tickMs() : SystemTickMs();
}

void SetSystemClockSource(tSystemClockSource source) {
  auto &state = State();
  std::lock_guard guard(state.lock);
  state.source = std::move(source);
}

void ResetSystemClockSource() { SetSystemClockSource({}); }

void SleepTicks(std::int64_t ms) {
  std::function<void(std::int64_t)> sleep;
  {
    auto &state = State();
    std::lock_guard guard(state.lock);
    if (state.isVirtual || ms <= 0) return;
    sleep = state.source.sleepMs ? state.source.sleepMs : SystemSleep;
  }
  sleep(ms);  // outside the lock: a test's wait reads and steps the clock
}

// 129600000 ms / 86400000 = 1.5, which is noon on 31 December 1899.
double Now() { return static_cast<double>(NowMs()) / kMsPerDay; }

void UseVirtualClock(std::int64_t ms) {
  auto &state = State();
  std::lock_guard guard(state.lock);
  state.isVirtual = true;
  state.virtualMs = ms;
  state.virtualTickMs = ms;
}

void UseRealClock() {
  auto &state = State();
  std::lock_guard guard(state.lock);
  state.isVirtual = false;
}

bool IsVirtualClock() {
  auto &state = State();
  std::lock_guard guard(state.lock);
  return state.isVirtual;
}

void AdvanceClock(std::int64_t ms) {
  // Checked before the mode, so a negative step throws on the real clock too.
  if (ms < 0) throw std::invalid_argument("the clock cannot go back");
  auto &state = State();
  std::int64_t now = 0;
  std::map<int, std::function<void(std::int64_t)>> listeners;
  {
    std::lock_guard guard(state.lock);
    if (!state.isVirtual) return;
    state.virtualMs += ms;
    state.virtualTickMs += ms;
    now = state.virtualMs;
    listeners = state.listeners;  // a listener may add or remove listeners
  }
  // Calls go in order of id over the copy: if listener 1 removes listener 2, 2 still gets this
  // call, and a listener that 1 adds first hears of the next advance.
  for (auto &[id, listener] : listeners) listener(now);
}

int AddClockListener(std::function<void(std::int64_t)> listener) {
  auto &state = State();
  std::lock_guard guard(state.lock);
  const int id = state.nextListenerId++;
  state.listeners.emplace(id, std::move(listener));
  return id;
}

void RemoveClockListener(int id) {
  auto &state = State();
  std::lock_guard guard(state.lock);
  state.listeners.erase(id);
}

}  // namespace pp::os
