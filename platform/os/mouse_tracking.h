// Following the mouse while its button is held. A window that takes a press and wants to know where
// the pointer goes until the button is released (a control that drags its window as a caption bar
// would) asks for the mouse here, as a window that captures the mouse does. Hosts and tests inject
// the moves and the release like the other input (input.h). UI thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/os/export.h"
#include "platform/os/window_handles.h"

namespace pp::os {

struct tMouseTracker {
  std::function<void(tPoint screen)> moved;     // the pointer is at this screen point, button held
  std::function<void(tPoint screen)> released;  // the button went up here; tracking has ended
};

// Sends the moves and the release to `tracker` on behalf of `window` (replacing an earlier tracker);
// tracking ends with the release, or silently once the window is destroyed.
PPOS_API void TrackMouse(std::uint32_t window, tMouseTracker tracker);
PPOS_API bool IsTrackingMouse();

// Input injection: the pointer moves to `screen` with the button held, or the button goes up there.
// Without a tracker nothing happens (windows here have no hover behaviour).
PPOS_API void MoveMouse(tPoint screen);
PPOS_API void ReleaseMouse(tPoint screen);

}  // namespace pp::os
