// The look of the plug-in's own windows: no caption bar or frame, and a black drop shadow offset to
// the lower right. The form keeps its frame (and so its system menu and its place among the host's
// windows); only the visible shape leaves it out. UI thread only.
#pragma once

#include "platform/toolkit/form.h"

namespace pp::windows {

// Sets the visible shape of the form to its client area less the shadow strips (`rightShadow` wide
// at the right, `bottomShadow` high at the bottom) and the same area moved down and right by the
// strips, so the strips show only as a shadow. Call after the form has its final size.
void SetShadowShape(toolkit::tForm &form, int rightShadow, int bottomShadow);

}  // namespace pp::windows
