// Bounds on how deeply a page nests, so that a faulty or hostile page cannot make the layout run for
// minutes or exhaust the stack: the layout's cost grows with the depth of elements, and steeply
// (about 2.5 times per level) with tables inside tables.
#pragma once

#include <string_view>

namespace pp::htmdraw {

inline constexpr int kMaxElementDepth = 100;
// Four: five tables deep with spanning cells in each took the layout more than ten seconds, and no
// panel page nests more than two.
inline constexpr int kMaxTableDepth = 4;

// The page up to the first start tag that would open more than `maxDepth` elements, or more than
// `maxTables` tables, at once, as far as the tags show it (a closing tag closes the elements opened
// since its own start tag; void elements, comments and the text of script and style open none).
// Tables made by style sheets, and tables the parser keeps open where the tags close them, are not
// counted here: the drawing cuts the parsed document at the same table depth as well (html_draw.cpp).
std::string_view CutDeepNesting(std::string_view html, int maxDepth = kMaxElementDepth, int maxTables = kMaxTableDepth);

}  // namespace pp::htmdraw
