// The HTML drawing library of the information panel: loaded from the plug-in's own folder when the
// plug-in is loaded, its one entry looked up, and released when the plug-in is unloaded. Without the
// library or its entry the panel is drawn without it (the window writes an error text instead).
// Load and unload run on the loading thread; the entry is read on the UI thread.
#pragma once

#include <string>

#include "platform/htmdraw/html_draw_api.h"

namespace pp::support {

// Loads the library from `folder` (ending with a separator; empty: the folder of the plug-in's own
// module) and looks up its entry. A library loaded before is released first.
void LoadHtmlDrawLibrary(const std::string &folder = {});
// Releases the library; the entry is none afterwards.
void FreeHtmlDrawLibrary();
// The library's DrawHTMLEx, or nullptr when the library or its export is missing.
tDrawHTMLEx DrawHtmlEntry();

}  // namespace pp::support
