#include "platform/os/mouse_tracking.h"

#include <utility>

namespace pp::os {
namespace {

struct tTracking {
  std::uint32_t window = 0;
  tMouseTracker tracker;
};

tTracking &Current() {
  static tTracking tracking;
  return tracking;
}

// The tracker while its window lives; a destroyed window's tracker is dropped.
tMouseTracker *LiveTracker() {
  auto &tracking = Current();
  if (tracking.window != 0 && !IsWindow(tracking.window)) tracking = {};
  return tracking.window != 0 ? &tracking.tracker : nullptr;
}

}  // namespace

void TrackMouse(std::uint32_t window, tMouseTracker tracker) {
  Current() = IsWindow(window) ? tTracking{window, std::move(tracker)} : tTracking{};
}

bool IsTrackingMouse() { return LiveTracker() != nullptr; }

void MoveMouse(tPoint screen) {
  auto *tracker = LiveTracker();
  if (tracker != nullptr && tracker->moved) tracker->moved(screen);
}

void ReleaseMouse(tPoint screen) {
  auto *tracker = LiveTracker();
  if (tracker == nullptr) return;
  // Ended before the tracker hears of it: a tracker may start another tracking.
  const tMouseTracker ended = std::exchange(Current(), {}).tracker;
  if (ended.released) ended.released(screen);
}

}  // namespace pp::os
