// The system icons message boxes show (exclamation, hand, asterisk, question), drawn into a device
// context at 32 x 32 pixels. UI thread only.
#pragma once

#include <cstdint>

#include "platform/os/export.h"
#include "platform/os/window_handles.h"

namespace pp::os {

enum class tSystemIcon { kExclamation, kHand, kAsterisk, kQuestion };

inline constexpr int kSystemIconSize = 32;

// Draws the icon with its top-left corner at `at`; false for an unknown device context.
PPOS_API bool DrawSystemIcon(std::uint32_t dc, tSystemIcon icon, tPoint at);

}  // namespace pp::os
