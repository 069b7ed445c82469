/*
 * Runs a callback periodically through a window created for this object alone. The constructor and
 * both setters end in Restart, so the window system's timer follows enabled_ and interval_; its
 * messages come back to the window procedure, which calls OnTimer.
 */
#include "platform/toolkit/timer.h"

#include "platform/os/messages.h"
#include "platform/os/timers.h"
#include "platform/os/window_handles.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/types.h"

namespace pp::toolkit {

tTimer::tTimer(tComponent *owner, std::string name)
    : tComponent(owner, std::move(name)), window_(os::CreateWindowHandle(0)) {
  os::SetWindowClassName(window_, "TTimer");
  os::SetWindowProc(window_, [this](const os::tMessage &message) -> std::int64_t {
    if (message.code != os::kWmTimer || !enabled_) return 0;
    if (OnTimer) OnTimer(*this);
    return 1;
  });
  Restart();
}

// The window procedure captures this, so the window must not outlive the object.
tTimer::~tTimer() { os::DestroyWindowHandle(window_); }

void tTimer::SetInterval(std::int64_t ms) {
  interval_ = ms;
  Restart();
}

void tTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Restart();
}

void tTimer::Restart() {
  // Killing timer 1 first makes any setter call, even with an unchanged value, begin a new full
  // period; an interval of 0 or less leaves it stopped.
  os::KillTimer(window_, 1);
  if (enabled_ && interval_ > 0) os::SetTimer(window_, 1, interval_);
}

bool tTimer::SetProperty(std::string_view name, std::string_view value) {
  if (rtl::SameText(name, "Interval")) {
    const auto number = ParseInt(value);
    if (!number) return false;
    SetInterval(*number);
    return true;
  }
  if (rtl::SameText(name, "Enabled")) {
    const auto flag = ParseBool(value);
    if (!flag) return false;
    SetEnabled(*flag);
    return true;
  }
  return tComponent::SetProperty(name, value);
}

}  // namespace pp::toolkit
