// The default style sheet every document starts from: what the HTML elements look like before a page
// styles them (block and table layout, bold and italic tags, headings, lists, margins of the body).
#pragma once

namespace pp::htmdraw {

extern const char kMasterCss[];

}  // namespace pp::htmdraw
