/*
 * Converts property values between text and the toolkit's value types. The parsers trim blanks,
 * compare names without regard to letter case and answer nullopt for text they can't read, so a
 * property setter can refuse it and keep its old value. ColourToText and AnchorsToText write forms
 * that the matching parsers accept.
 */
#include "platform/toolkit/types.h"

#include <array>
#include <utility>

#include "platform/rtl/integers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/text.h"

namespace pp::toolkit {
namespace {

// Keep the array size equal to the number of entries: a spare one would have an empty name and
// colour 0.
constexpr std::array<std::pair<std::string_view, tColour>, 20> kColourNames = {{
    {"clBlack", kBlack},
    {"clWhite", kWhite},
    {"clRed", kRed},
    {"clGreen", kGreen},
    {"clBlue", kBlue},
    {"clNavy", kNavy},
    {"clGray", kGray},
    {"clGrey", kGray},
    {"clSilver", kSilver},
    {"clYellow", 0xFFFF00},
    {"clMaroon", 0x800000},
    {"clLime", 0x00FF00},
    {"clBtnFace", kButtonFace},
    {"clWindow", kWindowColour},
    {"clWindowText", kWindowText},
    {"clHighlight", kHighlight},
    {"clHighlightText", kHighlightText},
    {"clInfoBk", 0xFFFFE1},
    {"clBtnShadow", kButtonShadow},
    {"clCream", 0xFFFBF0},
}};

constexpr std::array<std::pair<std::string_view, tAnchor>, 4> kAnchorNames = {
    {{"akLeft", kAnchorLeft}, {"akTop", kAnchorTop}, {"akRight", kAnchorRight}, {"akBottom", kAnchorBottom}}};

// Brackets go only as a pair; a lone one stays and makes the anchor name unknown.
std::string_view StripBrackets(std::string_view text) {
  text = rtl::TrimView(text);
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
  return text;
}

}  // namespace

std::optional<tColour> ParseColour(std::string_view text) {
  text = rtl::TrimView(text);
  std::int64_t value = 0;
  if (text.size() == 7 && text.front() == '#') {
    if (!rtl::TryStrToInt64(std::string("$").append(text.substr(1)), value)) return std::nullopt;
    return static_cast<tColour>(value);
  }
  if (!text.empty() && text.front() == '$') {
    if (!rtl::TryStrToInt64(text, value) || value < 0 || value > 0xFFFFFF) return std::nullopt;
    const auto bgr = static_cast<tColour>(value);
    // Swaps the outer bytes and keeps green: $00FF8000 becomes 0x0080FF.
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
  }
  for (const auto &[name, colour] : kColourNames)
    if (rtl::SameText(name, text)) return colour;
  return std::nullopt;
}

std::string ColourToText(tColour colour) {
  std::string text = "#";
  rtl::AppendHex(text, colour, 6);
  return text;
}

std::optional<bool> ParseBool(std::string_view text) {
  text = rtl::TrimView(text);
  if (rtl::SameText(text, "True")) return true;
  if (rtl::SameText(text, "False")) return false;
  return std::nullopt;
}

std::optional<int> ParseInt(std::string_view text) {
  std::int32_t value = 0;
  if (!rtl::TryStrToInt(rtl::TrimView(text), value)) return std::nullopt;
  return value;
}

// One unknown name refuses the whole set instead of dropping that anchor. A repeated name does no
// harm, since its bit is merely set again.
std::optional<unsigned> ParseAnchors(std::string_view text) {
  unsigned anchors = 0;
  for (const auto &item : rtl::SplitCommaText(StripBrackets(text))) {
    bool known = false;
    for (const auto &[name, bit] : kAnchorNames) {
      if (rtl::SameText(name, rtl::TrimView(item))) {
        anchors |= bit;
        known = true;
      }
    }
    if (!known) return std::nullopt;
  }
  return anchors;
}

// Names come out in table order whatever order they were parsed in: 5 gives "[akLeft,akRight]" and
// 0 gives "[]".
std::string AnchorsToText(unsigned anchors) {
  std::string text = "[";
  for (const auto &[name, bit] : kAnchorNames) {
    if ((anchors & bit) == 0) continue;
    // A size above 1 means a name already follows the opening bracket.
    if (text.size() > 1) text += ',';
    text += name;
  }
  return text + "]";
}

}  // namespace pp::toolkit
