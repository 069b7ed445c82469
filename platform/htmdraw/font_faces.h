// The faces an HTML font-family list may name, mapped to the font names the metrics of platform/os
// know, so that text is laid out with the widths it is drawn with.
#pragma once

#include <string>
#include <string_view>

namespace pp::htmdraw {

// The face drawn when no family of a list is known.
inline constexpr std::string_view kDefaultFace = "Arial";

// The first family of a comma-separated list (quotes and blanks around names ignored, case ignored)
// that has metrics of its own; the default face when none has. Generic "serif" has no metrics and is
// passed over, so "serif,tahoma" draws in Tahoma.
std::string FaceOf(std::string_view families);

}  // namespace pp::htmdraw
