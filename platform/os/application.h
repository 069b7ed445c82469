// The application: its window handle, the window that owns every top-level window of the plug-in
// (the host sets it through PT_Initialize, which swaps it and gives the old value back in
// PT_Finalize), and its title, which message boxes of the custom type show as their caption.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/export.h"

namespace pp::os {

PPOS_API std::uint32_t GetApplicationHandle();
PPOS_API void SetApplicationHandle(std::uint32_t handle);

// Code page 1251. Until a host sets one, the file name of the executable without its extension.
PPOS_API std::string GetApplicationTitle();
PPOS_API void SetApplicationTitle(std::string title);

}  // namespace pp::os
