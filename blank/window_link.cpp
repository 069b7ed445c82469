/*
 * Finds a window's blank side by dynamic_cast; null gives null.
 */
#include "blank/window_link.h"

#include "hostlink/plugin_window.h"

namespace pp::blank {

tBlankWindowLink *WindowLinkOf(hostlink::tPlugInWindow *window) { return dynamic_cast<tBlankWindowLink *>(window); }

}  // namespace pp::blank
