// Accelerator letters of captions: "&Справка" has the accelerator С. Texts are code page 1251;
// letters match regardless of case in that code page, so Alt+с and Alt+С both find "&Справка".
// Any unit may call these.
#pragma once

#include <string>
#include <string_view>

namespace pp::toolkit {

// True when the caption holds "&" followed by `ch`, compared after upper-casing both in code page
// 1251 (the platform matches this way, so "&&x" also answers to x).
bool IsAccelerator(char ch, std::string_view caption);
// The accelerator character of a caption: the one after the first single "&", or 0.
char AcceleratorChar(std::string_view caption);
// The caption as it is shown: each single "&" removed, "&&" shown as "&".
std::string StripAccelerator(std::string_view caption);

}  // namespace pp::toolkit
