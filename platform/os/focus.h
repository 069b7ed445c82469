// Keyboard focus: the one window that receives key input. UI thread only.
#pragma once

#include <cstdint>

#include "platform/os/export.h"

namespace pp::os {

// Moves the focus to `handle` (0: nobody) and answers the window that had it. The window losing
// focus gets kWmKillFocus, then the window getting it gets kWmSetFocus. Focusing the window that
// already has focus sends nothing; an unknown handle changes nothing and answers 0. When the focus
// comes into another top-level window, that window then gets kWmActivate.
PPOS_API std::uint32_t SetFocus(std::uint32_t handle);
PPOS_API std::uint32_t GetFocus();

}  // namespace pp::os
