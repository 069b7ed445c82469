// Font adaptation of the plug-in's windows for screens that are not at 96 dots per inch: the
// bitmap font "MS Sans Serif" does not scale well, so such screens get "Arial" instead. Every
// window of the plug-in calls it once while it is being created.
#pragma once

#include "platform/toolkit/form.h"

namespace pp::windows {

// When the screen's horizontal resolution is not 96 dpi: every control of the form (and the form)
// whose font is "MS Sans Serif" gets "Arial"; with `reduceSize`, controls that are not text edits
// and whose font is larger than 9 points also lose 2 points. The form's own font changes only its
// name. Nothing happens at 96 dpi.
void AdaptFontsToScreen(toolkit::tForm &form, bool reduceSize);

}  // namespace pp::windows
