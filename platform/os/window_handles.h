// Window handles of the window system: a handle per window, its owner and whether it is visible.
// Handles are 32-bit numbers from a counter, never 0 and never reused while the library is loaded.
#pragma once

#include <cstdint>

#include "platform/os/export.h"

namespace pp::os {

PPOS_API std::uint32_t CreateWindowHandle(std::uint32_t owner);
// Frees the handle; unknown handles are ignored.
PPOS_API void DestroyWindowHandle(std::uint32_t handle);
PPOS_API bool IsWindow(std::uint32_t handle);
// Shows or hides the window; false for an unknown handle.
PPOS_API bool SetWindowVisible(std::uint32_t handle, bool visible);
PPOS_API bool IsWindowVisible(std::uint32_t handle);
PPOS_API std::uint32_t GetWindowOwner(std::uint32_t handle);

}  // namespace pp::os
