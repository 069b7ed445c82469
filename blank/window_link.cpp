#include "blank/window_link.h"

#include "plugin/class_refs.h"

namespace pp::blank {

tBlankWindowLink *WindowLinkOf(plugin::tPlugInWindow *window) { return dynamic_cast<tBlankWindowLink *>(window); }

}  // namespace pp::blank
