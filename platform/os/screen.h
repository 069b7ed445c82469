// The screen: size in pixels and horizontal resolution in dots per inch. Defaults 1280 x 1024 at 96
// dpi; a host or a test may change them (windows read them when they are created).
#pragma once

#include "platform/os/export.h"

namespace pp::os {

inline constexpr int kDefaultScreenWidth = 1280;
inline constexpr int kDefaultScreenHeight = 1024;
inline constexpr int kDefaultScreenDpi = 96;

PPOS_API int ScreenWidth();
PPOS_API int ScreenHeight();
PPOS_API int ScreenDpi();
PPOS_API void SetScreenSize(int width, int height);
PPOS_API void SetScreenDpi(int dpi);
// Back to the defaults.
PPOS_API void ResetScreen();

}  // namespace pp::os
