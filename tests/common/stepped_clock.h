// A real clock a test drives by hand: the wall time and the tick count start where the test says,
// each wait of the window system moves the tick count by what it waited (and the wall time with it),
// and the test may set the wall time anywhere, as an operator or a daylight-saving change does.
// Installed for the life of the object; the system's own clock comes back after it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/os/clock.h"

namespace pp::test {

class tSteppedRealClock {
 public:
  tSteppedRealClock(std::int64_t wallMs, std::int64_t tickMs) : state_(std::make_shared<tState>()) {
    state_->wallMs = wallMs;
    state_->tickMs = tickMs;
    os::UseRealClock();
    auto state = state_;
    os::SetSystemClockSource({[state] { return state->wallMs; }, [state] { return state->tickMs; },
                              [state](std::int64_t ms) {
                                state->tickMs += ms;
                                state->wallMs += ms;
                                ++state->waits;
                                if (state->onWait) state->onWait(state->waits);
                              }});
  }
  ~tSteppedRealClock() { os::ResetSystemClockSource(); }
  tSteppedRealClock(const tSteppedRealClock &) = delete;
  tSteppedRealClock &operator=(const tSteppedRealClock &) = delete;

  std::int64_t TickMs() const { return state_->tickMs; }
  std::int64_t WallMs() const { return state_->wallMs; }
  int Waits() const { return state_->waits; }
  // Sets the wall time by `ms` (either way); the tick count stays.
  void StepWall(std::int64_t ms) { state_->wallMs += ms; }
  // Moves both, as time that passes does.
  void Pass(std::int64_t ms) {
    state_->tickMs += ms;
    state_->wallMs += ms;
  }
  // Called after each wait with the number of waits so far.
  void OnWait(std::function<void(int waits)> handler) { state_->onWait = std::move(handler); }

 private:
  struct tState {
    std::int64_t wallMs = 0;
    std::int64_t tickMs = 0;
    int waits = 0;
    std::function<void(int)> onWait;
  };
  std::shared_ptr<tState> state_;
};

}  // namespace pp::test
