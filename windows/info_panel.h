// The page the information panel draws: the blank's information text as the HTML drawing library
// gets it. A complete page (one that holds "</body>") passes unchanged; anything else becomes a pale
// yellow body with each line bold and followed by a line break. Texts are code page 1251. Any unit
// of the window layer may use it.
#pragma once

#include <string>
#include <string_view>

namespace pp::windows {

// `text` is taken as it is (the window trims it first). The test for "</body>" is case-sensitive,
// as the templates write it.
std::string InfoPanelHtml(std::string_view text);

}  // namespace pp::windows
