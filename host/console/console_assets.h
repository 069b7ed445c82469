// The console's page, its style and its script (host/console/assets/), compiled into the program:
// "index" (index.html), "style" (style.css), "console" (console.js); empty for another stem.
#pragma once

#include <string_view>

namespace pp::host::console {

std::string_view FindAsset(std::string_view stem);

}  // namespace pp::host::console
