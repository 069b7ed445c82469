// The layout descriptions of the plug-in's windows (platform/toolkit/layout.h), compiled into the
// library from resources/layouts/<class name>.layout. A window applies its base class's layout,
// then its own, while it is being created.
#pragma once

#include <string_view>

namespace pp::resources {

// The description of the window class `className`, or an empty view when it has none.
std::string_view FindLayout(std::string_view className);

}  // namespace pp::resources
