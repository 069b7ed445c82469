// The application window handle: the window that owns every top-level window of the plug-in. The
// host sets it through PT_Initialize, which swaps it and gives the old value back in PT_Finalize.
#pragma once

#include <cstdint>

#include "platform/os/export.h"

namespace pp::os {

PPOS_API std::uint32_t GetApplicationHandle();
PPOS_API void SetApplicationHandle(std::uint32_t handle);

}  // namespace pp::os
