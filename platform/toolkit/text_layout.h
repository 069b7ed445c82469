// Laying out text in a font of the fixed metrics table: line breaks, word wrapping and tab
// expansion, as the platform's text drawing does it. Texts are code page 1251. Any toolkit unit
// and the windows may call these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/font_metrics.h"

namespace pp::toolkit {

struct tTextBlock {
  std::vector<std::string> lines;
  int width = 0;   // of the widest line
  int height = 0;  // lines x line height
};

// Replaces each tab by spaces up to the next stop; stops lie every 8 average character widths.
std::string ExpandTabs(const os::tFontSpec &font, std::string_view line);
// Splits at CR LF, CR or LF; with maxWidth > 0 also wraps at blanks so that lines fit, a word
// longer than the width standing on its own line. With expandTabs, tabs become spaces first.
tTextBlock LayoutText(const os::tFontSpec &font, std::string_view text, int maxWidth, bool expandTabs);

}  // namespace pp::toolkit
