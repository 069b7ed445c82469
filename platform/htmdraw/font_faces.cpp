/*
 * Resolves a font-family list to one face name by trying its families from left to right against a
 * fixed table, whose keys must be lower case because the comparison is exact.
 */
#include "platform/htmdraw/font_faces.h"

#include <array>
#include <utility>

#include "platform/rtl/text.h"

namespace pp::htmdraw {
namespace {

// Lower-case family name and the face name the metrics measure it by.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kFaces = {{
    {"ms sans serif", "MS Sans Serif"},
    {"tahoma", "Tahoma"},
    {"arial", "Arial"},
    {"sans-serif", "Arial"},
    {"courier new", "Courier New"},
    {"courier", "Courier New"},
    {"monospace", "Courier New"},
    {"symbol", "Symbol"},
    {"wingdings", "Wingdings"},
    {"liberation sans", "Arial"},
}};

std::string_view Trimmed(std::string_view name) {
  // Quotes are stripped as plain characters at either end, with no check that they pair up.
  constexpr std::string_view kAround = " \t\r\n\"'";
  const auto first = name.find_first_not_of(kAround);
  if (first == std::string_view::npos) return {};
  return name.substr(first, name.find_last_not_of(kAround) - first + 1);
}

}  // namespace

std::string FaceOf(std::string_view families) {
  while (!families.empty()) {
    const auto comma = families.find(',');
    // Without a comma the count is npos, so substr takes the whole rest as the last name.
    const std::string name = rtl::LowerCase(Trimmed(families.substr(0, comma)));
    for (const auto &[family, face] : kFaces)
      if (name == family) return std::string(face);
    if (comma == std::string_view::npos) break;
    families.remove_prefix(comma + 1);
  }
  return std::string(kDefaultFace);
}

}  // namespace pp::htmdraw
