// Layout descriptions compiled in for the layout tests (tests/platform/toolkit/layouts).
#pragma once

#include <string_view>

namespace pp::toolkit::testing {

std::string_view FindSampleLayout(std::string_view className);

}  // namespace pp::toolkit::testing
