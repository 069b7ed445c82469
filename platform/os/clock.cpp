#include "platform/os/clock.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/os/system.h"

namespace pp::os {
namespace {

struct tClockState {
  std::mutex lock;
  bool isVirtual = false;
  std::int64_t virtualMs = 0;
  int nextListenerId = 1;
  std::map<int, std::function<void(std::int64_t)>> listeners;
};

tClockState &State() {
  static tClockState state;
  return state;
}

}  // namespace

std::int64_t NowMs() {
  auto &state = State();
  std::lock_guard guard(state.lock);
  return state.isVirtual ? state.virtualMs : detail::SystemLocalMs();
}

double Now() { return static_cast<double>(NowMs()) / kMsPerDay; }

void UseVirtualClock(std::int64_t ms) {
  auto &state = State();
  std::lock_guard guard(state.lock);
  state.isVirtual = true;
  state.virtualMs = ms;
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
  if (ms < 0) throw std::invalid_argument("the clock cannot go back");
  auto &state = State();
  std::int64_t now = 0;
  std::map<int, std::function<void(std::int64_t)>> listeners;
  {
    std::lock_guard guard(state.lock);
    if (!state.isVirtual) return;
    state.virtualMs += ms;
    now = state.virtualMs;
    listeners = state.listeners;  // a listener may add or remove listeners
  }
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
