/*
 * Finds, matches and strips the "&" marks of captions in single passes over their bytes.
 */
#include "platform/toolkit/accelerator.h"

#include "platform/rtl/text.h"

namespace pp::toolkit {

bool IsAccelerator(char ch, std::string_view caption) {
  const std::string pattern{'&', rtl::AnsiUpperChar(ch)};
  return rtl::AnsiUpperCase(caption).find(pattern) != std::string::npos;
}

char AcceleratorChar(std::string_view caption) {
  // Stopping one byte early keeps i + 1 in range, so a trailing "&" marks nothing; "A&&B&C" gives
  // C.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') return caption[i + 1];
    ++i;  // "&&" is a literal ampersand
  }
  return 0;
}

std::string StripAccelerator(std::string_view caption) {
  std::string shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

}  // namespace pp::toolkit
