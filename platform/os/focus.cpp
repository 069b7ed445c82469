#include "platform/os/focus.h"

#include "platform/os/messages.h"
#include "platform/os/window_table.h"

namespace pp::os {

std::uint32_t SetFocus(std::uint32_t handle) {
  auto &table = detail::Table();
  if (handle != 0 && !IsWindow(handle)) return 0;
  const std::uint32_t previous = table.focus;
  if (previous == handle) return previous;
  table.focus = handle;
  if (previous != 0) SendMessage(previous, kWmKillFocus, handle, 0);
  // The window losing focus may have moved it on; then the new owner has already been told.
  if (handle != 0 && table.focus == handle) SendMessage(handle, kWmSetFocus, previous, 0);
  // The focus moved into another top-level window: that window is activated.
  const std::uint32_t previousTop = previous != 0 && IsWindow(previous) ? GetTopLevelWindow(previous) : 0;
  if (handle != 0 && table.focus == handle && GetTopLevelWindow(handle) != previousTop)
    SendMessage(GetTopLevelWindow(handle), kWmActivate, previousTop, 0);
  return previous;
}

std::uint32_t GetFocus() { return detail::Table().focus; }

}  // namespace pp::os
