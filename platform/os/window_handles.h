// Windows of the window system: a handle per window, its owner or parent, bounds, visibility,
// enabled state, class name and window procedure.
//
// A top-level window has an owner (0 for none) and screen bounds; a child window has a parent and
// bounds in the parent's client coordinates. Children stack in creation order, the last on top;
// top-level windows stack in the order they were last shown or raised. Handles are 32-bit numbers
// from a counter, never 0 and never reused while the library is loaded.
//
// Every function runs on the one user-interface thread (the host's), as the plug-in and the host
// share it; nothing here locks. Unknown handles are ignored and answer false, 0 or an empty value.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/export.h"

namespace pp::os {

struct tPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const tPoint &, const tPoint &) = default;
};

struct tRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  bool Contains(tPoint p) const { return p.x >= left && p.x < Right() && p.y >= top && p.y < Bottom(); }
  friend bool operator==(const tRect &, const tRect &) = default;
};

// A message for a window: its code (messages.h), a word parameter and a long parameter.
struct tMessage {
  std::uint32_t handle = 0;
  std::uint32_t code = 0;
  std::uint32_t wParam = 0;
  std::int64_t lParam = 0;
};

// Handles every message sent or posted to one window. A non-zero answer means the window consumed
// the message (for key-down: no character follows).
using tWindowProc = std::function<std::int64_t(const tMessage &)>;

// A top-level window owned by `owner` (0: none). Starts hidden, enabled, empty bounds.
PPOS_API std::uint32_t CreateWindowHandle(std::uint32_t owner);
// A child window of `parent`; 0 when the parent is unknown.
PPOS_API std::uint32_t CreateChildWindow(std::uint32_t parent);
// Frees the window and its children, their timers and posted messages. Focus inside it is cleared;
// a modal loop of it ends with result 2.
PPOS_API void DestroyWindowHandle(std::uint32_t handle);
PPOS_API bool IsWindow(std::uint32_t handle);

// Shows or hides the window; showing a top-level window raises it. False for an unknown handle.
PPOS_API bool SetWindowVisible(std::uint32_t handle, bool visible);
PPOS_API bool IsWindowVisible(std::uint32_t handle);
// Visible, and so are all its parents.
PPOS_API bool IsWindowShowing(std::uint32_t handle);
PPOS_API bool SetWindowEnabled(std::uint32_t handle, bool enabled);
PPOS_API bool IsWindowEnabled(std::uint32_t handle);
// Enabled, and so are all its parents.
PPOS_API bool IsWindowEffectivelyEnabled(std::uint32_t handle);

PPOS_API std::uint32_t GetWindowOwner(std::uint32_t handle);
PPOS_API bool SetWindowOwner(std::uint32_t handle, std::uint32_t owner);
PPOS_API std::uint32_t GetWindowParent(std::uint32_t handle);
// The top-level window that holds the window (itself for a top-level window).
PPOS_API std::uint32_t GetTopLevelWindow(std::uint32_t handle);

PPOS_API bool SetWindowBounds(std::uint32_t handle, tRect bounds);
PPOS_API tRect GetWindowBounds(std::uint32_t handle);
// Converts a point of the window's client area to screen coordinates.
PPOS_API tPoint ClientToScreen(std::uint32_t handle, tPoint point);
// Raises a top-level window to the top of the stacking order.
PPOS_API void BringWindowToTop(std::uint32_t handle);
// The deepest showing window under a screen point, or 0.
PPOS_API std::uint32_t WindowFromPoint(tPoint screen);
// The showing top-level windows in stacking order, the bottom one first: what a screen shows.
PPOS_API std::vector<std::uint32_t> ShowingTopLevelWindows();

// The class name answers modal responders (modal_loop.h) and is free text otherwise.
PPOS_API void SetWindowClassName(std::uint32_t handle, std::string className);
PPOS_API std::string GetWindowClassName(std::uint32_t handle);
PPOS_API void SetWindowProc(std::uint32_t handle, tWindowProc proc);

}  // namespace pp::os
